#pragma once
// A private folder for work files that must never reach the working folder
// (a check's converted blanks, the booking report while it is built).

#include <string>

namespace tvdispo {

// A new folder under the system's temporary folder, readable by its owner
// alone, removed with everything in it when the object ends, and also should
// the run be stopped by a signal. `purpose` goes into its name and into the
// fatal error raised when it cannot be made.
struct scratch_folder {
    explicit scratch_folder(const std::string& purpose);
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    std::string path;  // UTF-8
};

}  // namespace tvdispo
