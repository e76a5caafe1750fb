// UIPetInfoWnd (window 88): the own pet's name, level, fullness and intimacy in words, its
// picture and accessory; the name can be given once, and the command list feeds the pet, makes it
// perform, takes off its accessory or returns it to its egg. The values live in the session's pet
// block; the window only reads them and asks the game mode for changes.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIButtonEx;
class UIEditCtrlEx;

// The words of the pet values: the message ids.
int32_t PetFullnessWord(int32_t fullness);
int32_t PetIntimacyWord(int32_t intimacy, int32_t ownJob);

class UIPetInfoWnd : public UIFrameWnd {
 public:
  ~UIPetInfoWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrlEx* m_nameEdit = nullptr;
  WndInfo* m_wndInfo = nullptr;
  UIBitmapButton* m_renameButton = nullptr;
  UIButtonEx* m_commandArea = nullptr;

 private:
  void Rename();
  void OpenCommandList();
  void RunCommand(int line);
  // Takes the name box and the rename button off the window once a name was given.
  void PlaceNameControls();
  void DrawPicture();
};

// The pet goes back into its egg: the egg's pet-out mark is cleared, the session forgets the pet
// and its egg, and window 88 closes.
void ReturnPetToEgg();
