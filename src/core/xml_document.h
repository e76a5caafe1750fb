// XMLDocument and XMLElement: a small parser for the client's XML files (the client information,
// the login server list, a few game tables). It keeps element names and text only; attributes
// are never read. Names and positions point into the document's own copy of the text.
#pragma once

#include <cstddef>
#include <string>

class XMLDocument;

class XMLElement {
 public:
  explicit XMLElement(const char* name = "") : m_name(name) {}
  // Destroys the elements that follow this one in its sibling list and every descendant
  // (iteratively, so long lists and deep nesting cannot exhaust the stack).
  virtual ~XMLElement();
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;

  // The first child named `name` (exact byte comparison), or null.
  XMLElement* FindChild(const char* name) const;
  // The first element after this one in its sibling list named `name`, or null.
  XMLElement* FindNextSibling(const char* name) const;
  // The decoded character data (CR and LF dropped, &lt; &gt; &amp; decoded, child elements with
  // an end tag skipped); empty when there is none. Computed on first request and kept.
  const std::string& GetText();

  const char* GetName() const { return m_name; }
  XMLElement* GetFirstChild() const { return m_firstChild; }
  XMLElement* GetNextSibling() const { return m_nextSibling; }

 protected:
  friend class XMLDocument;
  void DestroyChildren();

  const char* m_name;             // terminated in place inside the document's text
  const char* m_start = nullptr;  // the '<' of the start tag; null for an empty-element tag
  const char* m_end = nullptr;    // just past the '>' of the end tag; null until it is found
  std::string m_text;             // decoded text, kept after the first GetText
  XMLElement* m_nextSibling = nullptr;
  XMLElement* m_firstChild = nullptr;

 private:
  const char* m_content = nullptr;    // just past the start tag's '>' (possibly overwritten by 0)
  const char* m_textEnd = nullptr;    // end of the document's text
  XMLElement* m_lastChild = nullptr;  // for appending in document order
};

// The document: an element named "XMLDocument" whose children are the top-level elements.
class XMLDocument : public XMLElement {
 public:
  XMLDocument() : XMLElement("XMLDocument") {}
  ~XMLDocument() override;

  // Discards the previous tree and text, parses a copy of [begin, end) and returns whether at
  // least one top-level element was found. Malformed text never fails: what can be built is.
  bool Parse(const char* begin, const char* end);
  bool Parse(const std::string& text) { return Parse(text.data(), text.data() + text.size()); }

 private:
  void Reset();
  char* m_buffer = nullptr;
  size_t m_size = 0;
};
