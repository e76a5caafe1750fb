// The data kit's English message texts, the table the demo's service (code page 1252) reads.
#pragma once

namespace datakit {

// The English text of a message id, or null for an id no window, box or chat line of the client
// shows.
const char* EnglishMsgText(int id);

}  // namespace datakit
