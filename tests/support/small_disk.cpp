/*
 * Mounts a size-limited tmpfs over a temporary folder, which a test can then fill up or turn
 * read-only; the destructor detaches only what was really mounted.
 */
#include "tests/support/small_disk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace bulwark::testing {

// This body runs before m_dir is destroyed, so the mount is gone when the folder is removed.
// MNT_DETACH succeeds even while files on it are open.
SmallDisk::~SmallDisk() {
    if (m_mounted) {
        umount2(m_dir.path().c_str(), MNT_DETACH);
    }
}

std::optional<std::string> SmallDisk::mount(int kilobytes) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return "cannot mount a small tmpfs (" + std::string(std::strerror(errno)) +
               "); mounting needs root with the right to mount";
    }
    m_mounted = true;
    return std::nullopt;
}

void SmallDisk::fill() {
    std::ofstream out(m_dir.path() / "filler", std::ios::binary);
    const std::vector<char> block(4096, 'x');
    // Without the flush a block could sit in the stream's buffer and the full disk would go
    // unnoticed.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    // tmpfs hands out whole pages: a last write smaller than one can still fit.
    out.clear();
    while (out.put('x') && out.flush()) {
    }
}

std::optional<std::string> SmallDisk::make_read_only() {
    // MS_REMOUNT changes the existing mount and keeps its files, so mount() must have succeeded
    // before.
    if (::mount(nullptr, m_dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return "cannot mount the tmpfs read-only (" + std::string(std::strerror(errno)) + ")";
    }
    return std::nullopt;
}

}  // namespace bulwark::testing
