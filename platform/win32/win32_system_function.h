// A function of a system DLL looked up at run time: the program starts on a
// Windows that lacks it, and falls back where it is null.
#pragma once

#include <windows.h>

namespace kw::win32 {

template <typename Fn>
Fn systemFunction(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryW(dll);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

}  // namespace kw::win32
