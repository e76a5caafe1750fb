// Embedded fonts: the Korean service's nine decorative faces, loaded at start-up from the game
// folder's data folder, privately to the process, under their file names (face kinds 20 to 28).
#pragma once

#include <string>
#include <vector>

// Creates g_embeddedFontLoader and loads the library (kept when it is there).
void CreateEmbeddedFontLoader();
// Loads "<working folder>/data/<name>". A missing file shows "%s 파일 없음!" with the full path
// and ends the program with exit code 1. Otherwise 0 without a loader, else LoadFont's result.
int LoadEmbeddedFontFile(void** fontRef, const char* name);
// The start-up join: creates the loader and loads `files` in order (each into one reference).
void LoadEmbeddedFonts(const std::vector<std::string>& files);
// Registers LoadEmbeddedFonts as the options' embedded-font service.
void RegisterEmbeddedFontService();

// Test seam: the library is missing (CreateEmbeddedFontLoader keeps no handle).
void SetEmbeddedFontLibraryMissingForTest(bool missing);
