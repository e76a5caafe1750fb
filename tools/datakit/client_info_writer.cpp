// Client-information and etcinfo writers.
#include "datakit/client_info_writer.h"

#include <filesystem>
#include <fstream>

namespace datakit {

namespace {

// Works on one character at a time and appends to a separate string, so the '&' of an entity it
// has just written is not escaped again: "a<b & c" becomes "a&lt;b &amp; c". Quotes stay as they
// are, since the text goes between tags and not into attributes.
void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

// Calls itself for the children with depth + 1, two spaces of indent a level. Names are written
// unescaped, so they must be valid XML names.
void AppendXml(std::string& out, const XmlNode& node, int depth) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += '<';
  out += node.name;
  if (node.text.empty() && node.children.empty()) {
    out += "/>\r\n";
    return;
  }
  out += '>';
  AppendEscaped(out, node.text);
  // Without children the closing tag follows the text on the same line. With children it needs a
  // line and an indent of its own.
  if (!node.children.empty()) {
    out += "\r\n";
    for (const XmlNode& child : node.children) AppendXml(out, child, depth + 1);
    out.append(static_cast<size_t>(depth) * 2, ' ');
  }
  out += "</" + node.name + ">\r\n";
}

}  // namespace

XmlNode& XmlNode::Add(std::string childName, std::string childText) {
  children.emplace_back(std::move(childName), std::move(childText));
  return children.back();
}

// Returns this node and not the child, so the next call in a chain adds a sibling.
XmlNode& XmlNode::With(std::string childName, std::string childText) {
  Add(std::move(childName), std::move(childText));
  return *this;
}

XmlNode& XmlNode::WithIds(std::string listName, const std::vector<long long>& ids) {
  // The reference stays good through the loop because the ids are added to the list's own
  // children, not to this node's.
  XmlNode& list = Add(std::move(listName));
  for (long long id : ids) list.Add("admin", std::to_string(id));
  return *this;
}

XmlNode& XmlNode::WithImages(const std::vector<std::string>& images) {
  XmlNode& loading = Add("loading");
  for (const std::string& image : images) loading.Add("image", image);
  return *this;
}

std::string XmlNode::ToXml() const {
  std::string out;
  AppendXml(out, *this, 0);
  return out;
}

std::string ClientInfoText(const XmlNode& root) {
  return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n" + root.ToXml();
}

std::string EtcInfoText(const std::vector<std::vector<std::string>>& lines) {
  std::string out;
  for (const auto& fields : lines) {
    for (const std::string& field : fields) out += field + "#";
    out += "\r\n";
  }
  return out;
}

bool WriteFileBytes(const std::string& hostPath, const std::string& bytes) {
  std::error_code ec;
  const std::filesystem::path path(hostPath);
  // A bare file name has no folder to create. An error in `ec` is not examined here: if the folder
  // is missing, opening the file fails and the function returns false.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Binary mode keeps the CR LF pairs exactly as the writers made them, and an older file is
  // replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string LocalServerClientInfo(const std::string& display, const std::string& address,
                                  long port, bool korea, int keyed) {
  XmlNode root("clientinfo");
  root.With("servicetype", korea ? "korea" : "america").With("servertype", "primary");
  root.Add("readfolder");  // the loose files of the data folder are read
  // Any `keyed` value other than 1 or 2 adds neither element.
  if (keyed == 1) root.Add("passwordencrypt");
  if (keyed == 2) root.Add("passwordencrypt2");
  // Add returns the new child, so the values chained after it land inside "connection" and not in
  // the root.
  root.Add("connection")
      .With("display", display)
      .With("address", address)
      .With("port", std::to_string(port))
      .With("version", "20");
  return ClientInfoText(root);
}

}  // namespace datakit
