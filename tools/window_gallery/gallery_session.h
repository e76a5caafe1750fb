// What the window gallery puts into the session and into a window before it is drawn: the demo
// character and its inventory, skills, party, friends, guild and mail, as the demo servers would
// have sent them.
#pragma once

#include <vector>

#include "datakit/skin_writer.h"

class Session;
class UIWindow;

namespace gallery {

// The files the gallery adds to the demo folder: the demo items' names, icons and card, the
// demo skills' names and tree, the quests.
std::vector<datakit::SampleFile> ExtraFiles();
// The files it adds beside data/: the patcher's notice, which the notice window shows.
std::vector<datakit::SampleFile> ExtraRootFiles();
// Before the game mode starts: the character's name, class and options.
void PrepareSession(Session& s);
// After the game mode started (its start clears some lists): the lists and values the windows show.
void FillSession(Session& s);
// After window `id` was made: what it is told before it first draws (a refresh, a list).
void FillWindow(int id, UIWindow* w);

}  // namespace gallery
