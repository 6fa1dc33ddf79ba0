#pragma once

// The environment as SDL and the SDL back end read it (SDL_getenv). On
// Windows that is the process's own, which the C runtime's setenv does not
// reach; an empty value counts as unset there, as it does for SDL.

#include <SDL.h>

inline void SetSdlEnv(const char* name, const char* value) { SDL_setenv(name, value, 1); }
inline void ClearSdlEnv(const char* name) { SDL_setenv(name, "", 1); }
