// Starting the program at log-in on Windows: a value in the user's Run key
// (HKCU\Software\Microsoft\Windows\CurrentVersion\Run) whose data is the
// exe's quoted full path. The registry is the only truth: nothing about it
// is kept in the settings file.
#pragma once

#include <windows.h>

#include <string>

namespace kw::win32 {

enum class AutostartState { Enabled, Disabled };

// The name of the program's value in the Run key.
inline constexpr const wchar_t* kRunValueName = L"Kettlewing";

// The file of the running exe, as Windows started it. Empty when the system
// does not say.
std::wstring runningExe();

// One Run value for one exe.
class RunEntry {
public:
    RunEntry(std::wstring valueName, std::wstring exe);

    // kRunValueName and runningExe().
    static RunEntry forThisProgram();

    // The value's data: the exe's full path in double quotes.
    std::wstring command() const;

    // Enabled only when the value is there, starts this very exe file (by
    // whatever spelling of its path: quoted or not, arguments after it, its
    // short name) and the user has not turned it off in Task Manager's
    // start-up list (the Explorer\StartupApproved\Run value of the same
    // name). A value for another copy, or for a file that is gone, reads
    // Disabled.
    AutostartState read() const;

    // Makes read() give `wanted`; ERROR_SUCCESS when it does, otherwise the
    // registry's error code.
    // Enabled: writes command() over whatever the value holds (another
    //   copy's path, say) and takes back a Task Manager "disabled" mark.
    // Disabled: removes the value when it reads Enabled, and only then: a
    //   value for another copy was never shown checked, so unchecking cannot
    //   mean it.
    LONG write(AutostartState wanted) const;

private:
    std::wstring valueName_;
    std::wstring exe_;
};

}  // namespace kw::win32
