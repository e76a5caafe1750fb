// libFuzzer target for XMLDocument: parses arbitrary bytes, walks the tree and reads every
// element's text. Build and run with fuzz/run.sh xml_document_fuzz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMLDocument doc;
  const char* text = reinterpret_cast<const char*>(data);
  doc.Parse(text, text + size);
  std::vector<XMLElement*> pending;
  if (doc.GetFirstChild()) pending.push_back(doc.GetFirstChild());
  size_t visited = 0;
  while (!pending.empty() && visited < 100000) {
    XMLElement* e = pending.back();
    pending.pop_back();
    ++visited;
    e->GetText();
    e->FindChild(e->GetName());
    if (e->GetFirstChild()) pending.push_back(e->GetFirstChild());
    if (e->GetNextSibling()) pending.push_back(e->GetNextSibling());
  }
  return 0;
}
