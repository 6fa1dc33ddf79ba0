#pragma once

// Screenshots of the canvas as PNG files, for tests and tools that look at
// what was drawn without a window.

#include <string>

class TCanvas;

// Writes the canvas as an 8-bit RGB PNG; false when the file cannot be written.
bool SavePng(const TCanvas& canvas, const std::string& path);
