#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace bulwark::testing {

// A small tmpfs mounted on a fresh folder for the test's lifetime: a real full disk or a real
// read-only mount, which root (running the tests) meets like anyone else. Mounting needs the
// right to mount; where it is missing, mount() says why and the test skips.
class SmallDisk {
public:
    SmallDisk() = default;
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Mounts kilobytes of space; the reason when it cannot.
    std::optional<std::string> mount(int kilobytes);
    const std::filesystem::path& path() const { return m_dir.path(); }
    // Fills every free byte, so that the next write fails for want of space.
    void fill();
    // Mounts it again read-only.
    std::optional<std::string> make_read_only();

private:
    TempDir m_dir;
    bool m_mounted = false;
};

}  // namespace bulwark::testing
