// Name tags: the floating window beside the actor under the mouse with its name, party, guild,
// position title and guild emblem. UINameTag lays the lines out in rows with the emblem at the
// left; UIVerticalNameTag stacks each line as a column under the emblem. Neither is a hit target.
#pragma once

#include <cstdint>
#include <string>

#include "ui/controls/ui_text_box.h"

struct ActorNameInfo;  // the game mode's name record: name, party, guild, position title

class UINameTag : public UITextBox {
 public:
  ~UINameTag() override = default;
  void OnDraw() override;

  // Null: no effect. An empty name removes the emblem; a name makes room for a 24-pixel emblem.
  virtual void SetEmblem(const char* fileName);
  // Rebuilds the lines from the record; with `cutAtHash` the name ends before its first "#".
  virtual void SetNameInfo(const ActorNameInfo& info, bool cutAtHash);
  // A one-line tag; the text it already shows changes nothing.
  virtual void SetName(const char* text);

  std::string m_emblemName;
  int32_t m_textExtent = 0;  // the widest line's width + 8

 protected:
  // Name font settings of the service (height, style flag, title-first flag).
  static int NameFontHeight();
  static int NameFontStyle();
  static bool TitleFirst();
  int LineHeight() const { return NameFontHeight() + 2; }
  // The lines of a record with the given party and guild formats; returns the largest extent.
  int BuildLines(const ActorNameInfo& info, bool cutAtHash, const char* partyFormat,
                 const char* guildFormat, bool vertical);
  int Extent(const std::string& line, bool vertical);
};

class UIVerticalNameTag : public UINameTag {
 public:
  ~UIVerticalNameTag() override = default;
  void OnDraw() override;
  void SetEmblem(const char* fileName) override;
  void SetNameInfo(const ActorNameInfo& info, bool cutAtHash) override;
  void SetName(const char* text) override;

  int32_t m_textLength = 0;  // the longest column's height + 8
};
