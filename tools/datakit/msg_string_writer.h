// Writer of the message-string file (msgStringTable.txt) and the data kit's complete table of
// message texts, for tests and the demo data folder.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// msgStringTable.txt: field n is the text of message id n, one field per line ("text#" CR LF).
// False when a text holds '#', CR or LF, which the file cannot carry.
bool MsgStringTableText(const std::vector<std::string>& texts, std::string* out);

// A text for every message id, for the demo's English service (plain ASCII, code page 1252): the
// English text of each id the client shows, with the conversions its callers fill in their order,
// and "Message <id>" with those conversions for the ids nothing shows. Ids 455-457 (a server
// address, its port and a web page) hold the demo's loopback values.
std::vector<std::string> DemoMsgStrings();

// Writes DemoMsgStrings as msgStringTable.txt into a data folder (a host path); false when the
// file cannot be written.
bool WriteDemoMsgStringTable(const std::string& dataFolder);

}  // namespace datakit
