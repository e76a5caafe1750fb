// Writers of the client-information XML file ("sclientinfo.xml") and of "etcinfo.txt", for tests
// and the demo data folder.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// One element of a client-information file: a name, its text and its children. An element with
// neither text nor children is written as an empty-element tag (the flags).
struct XmlNode {
  std::string name;
  std::string text;
  std::vector<XmlNode> children;

  XmlNode() = default;
  explicit XmlNode(std::string n, std::string t = "") : name(std::move(n)), text(std::move(t)) {}

  // Appends a child and returns it (references stay valid until the next Add on this node).
  XmlNode& Add(std::string childName, std::string childText = "");
  // Appends a child and returns this node, for chains of simple values.
  XmlNode& With(std::string childName, std::string childText = "");
  // A list element ("aid", "yellow") holding one "admin" child per id.
  XmlNode& WithIds(std::string listName, const std::vector<long long>& ids);
  // A "loading" element with one "image" child per picture name.
  XmlNode& WithImages(const std::vector<std::string>& images);

  // The element as XML text; '&', '<' and '>' in texts become entities.
  std::string ToXml() const;
};

// The whole file: the XML declaration, then the root element (normally "clientinfo").
std::string ClientInfoText(const XmlNode& root);

// The client information of one primary login server at `address`:`port` (service "korea" or
// "america"; `keyed` 1 or 2 asks for the keyed login with that digest order), reading the data
// folder's loose files.
std::string LocalServerClientInfo(const std::string& display, const std::string& address,
                                  long port, bool korea, int keyed);

// An "etcinfo.txt" table: every field ends with '#', every line with CR LF.
std::string EtcInfoText(const std::vector<std::vector<std::string>>& lines);

// Writes bytes to a file on disk, creating its folders. False on failure.
bool WriteFileBytes(const std::string& hostPath, const std::string& bytes);

}  // namespace datakit
