// The XML reader: one pass over a private copy of the text with an explicit stack of open
// elements (no recursion, so nesting depth is bounded only by memory).
#include "core/xml_document.h"

#include <cstring>
#include <vector>

namespace {

// First position in [p, end) holding `c`, or end.
char* FindByte(char* p, char* end, char c) {
  if (p >= end) return end;
  void* found = std::memchr(p, c, static_cast<size_t>(end - p));
  return found ? static_cast<char*>(found) : end;
}
const char* FindByte(const char* p, const char* end, char c) {
  if (p >= end) return end;
  const void* found = std::memchr(p, c, static_cast<size_t>(end - p));
  return found ? static_cast<const char*>(found) : end;
}

// End of a tag name: the first tab, space, '/' or '>' in [p, end), or end.
char* NameEnd(char* p, char* end) {
  while (p < end && *p != '\t' && *p != ' ' && *p != '/' && *p != '>') ++p;
  return p;
}

bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

XMLElement::~XMLElement() { DestroyChildren(); }

void XMLElement::DestroyChildren() {
  std::vector<XMLElement*> pending;
  if (m_firstChild) pending.push_back(m_firstChild);
  if (m_nextSibling) pending.push_back(m_nextSibling);
  m_firstChild = m_nextSibling = m_lastChild = nullptr;
  while (!pending.empty()) {
    XMLElement* e = pending.back();
    pending.pop_back();
    if (e->m_firstChild) pending.push_back(e->m_firstChild);
    if (e->m_nextSibling) pending.push_back(e->m_nextSibling);
    e->m_firstChild = e->m_nextSibling = nullptr;
    delete e;
  }
}

XMLElement* XMLElement::FindChild(const char* name) const {
  for (XMLElement* e = m_firstChild; e; e = e->m_nextSibling) {
    if (SameName(e->m_name, name)) return e;
  }
  return nullptr;
}

XMLElement* XMLElement::FindNextSibling(const char* name) const {
  for (XMLElement* e = m_nextSibling; e; e = e->m_nextSibling) {
    if (SameName(e->m_name, name)) return e;
  }
  return nullptr;
}

const std::string& XMLElement::GetText() {
  if (!m_text.empty() || !m_start || !m_content) return m_text;
  const char* p = m_content;
  const char* limit = m_textEnd;
  if (m_end && m_end < limit) limit = m_end;
  // Children that have a start tag are skipped whole; any other '<' ends the text.
  const XMLElement* child = m_firstChild;
  auto nextStarted = [](const XMLElement* c) {
    while (c && !c->m_start) c = c->m_nextSibling;
    return c;
  };
  child = nextStarted(child);
  while (p < limit) {
    while (child && child->m_start < p) child = nextStarted(child->m_nextSibling);
    if (child && child->m_start == p) {
      if (!child->m_end) break;  // an unclosed child runs to the end of the text
      p = child->m_end;
      child = nextStarted(child->m_nextSibling);
      continue;
    }
    const char c = *p;
    if (c == '<') break;
    if (c == '\r' || c == '\n') {
      ++p;
      continue;
    }
    if (c == '&') {
      const char* semi = FindByte(p + 1, limit, ';');
      const size_t len = static_cast<size_t>(semi - (p + 1));
      if (len >= 2 && std::memcmp(p + 1, "lt", 2) == 0) {
        m_text += '<';
      } else if (len >= 2 && std::memcmp(p + 1, "gt", 2) == 0) {
        m_text += '>';
      } else if (len >= 3 && std::memcmp(p + 1, "amp", 3) == 0) {
        m_text += '&';
      }
      p = semi < limit ? semi + 1 : limit;
      continue;
    }
    m_text += c;
    ++p;
  }
  return m_text;
}

XMLDocument::~XMLDocument() { Reset(); }

void XMLDocument::Reset() {
  DestroyChildren();
  m_text.clear();
  delete[] m_buffer;
  m_buffer = nullptr;
  m_size = 0;
}

bool XMLDocument::Parse(const char* begin, const char* end) {
  Reset();
  const size_t size = (begin && end > begin) ? static_cast<size_t>(end - begin) : 0;
  m_buffer = new char[size + 1];
  if (size) std::memcpy(m_buffer, begin, size);
  m_buffer[size] = '\0';
  m_size = size;
  char* const textEnd = m_buffer + size;
  m_start = m_buffer;
  m_content = m_buffer;
  m_textEnd = textEnd;

  std::vector<XMLElement*> open{this};
  char* p = m_buffer;
  while (p < textEnd) {
    XMLElement* parent = open.back();
    if (*p != '<') {
      if (*p == '&') p = FindByte(p, textEnd, ';');  // character data is read later by GetText
      if (p < textEnd) ++p;
      continue;
    }
    const char next = p + 1 < textEnd ? p[1] : '\0';
    if (next == '/') {
      char* name = p + 2;
      char* nameEnd = NameEnd(name, textEnd);
      char* close = FindByte(nameEnd, textEnd, '>');
      if (nameEnd < textEnd) *nameEnd = '\0';
      p = close < textEnd ? close + 1 : textEnd;
      if (SameName(name, parent->m_name)) {
        parent->m_end = p;
        if (open.size() > 1)
          open.pop_back();
        else
          break;  // an end tag named like the document itself ends the reading
      }
      continue;
    }
    if (next == '?' || next == '!') {
      char* close = FindByte(p + 2 < textEnd ? p + 2 : textEnd, textEnd, '>');
      p = close < textEnd ? close + 1 : textEnd;
      continue;
    }
    // A start tag: it runs to the first '>'; attributes after the name are never read.
    char* name = p + 1;
    char* close = FindByte(name, textEnd, '>');
    char* nameEnd = NameEnd(name, close);
    const bool emptyElement = close < textEnd && close > name && close[-1] == '/';
    auto* element = new XMLElement(name);
    element->m_textEnd = textEnd;
    if (parent->m_lastChild) {
      parent->m_lastChild->m_nextSibling = element;
    } else {
      parent->m_firstChild = element;
    }
    parent->m_lastChild = element;
    if (nameEnd < textEnd) *nameEnd = '\0';
    p = close < textEnd ? close + 1 : textEnd;
    if (!emptyElement) {
      element->m_start = name - 1;
      element->m_content = p;
      open.push_back(element);
    }
  }
  return m_firstChild != nullptr;
}
