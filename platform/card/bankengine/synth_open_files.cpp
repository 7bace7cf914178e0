#include "platform/card/bankengine/synth_open_files.h"

#include "platform/os/safe_open.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct KeptFile {
    std::filesystem::path path;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    pid_t process = 0;
};

class KeptFiles {
  public:
    int Get(const std::filesystem::path& path, SynthFileOpen how, std::string* error)
    {
        std::lock_guard lock(mutex_);
        const pid_t self = ::getpid();
        for (KeptFile& kept : files_) {
            if (kept.path != path) continue;
            if (kept.process == self && StillNamed(kept)) return kept.fd;
            // Gone, replaced, or the parent's: a new descriptor. The old one
            // is closed only in its own process (a child's close of an
            // inherited copy would be harmless, but its parent's lock must
            // never be touched through it).
            if (kept.process == self) ::close(kept.fd);
            kept = {};
            kept.path = path;
            return Open(kept, how, error);
        }
        // The files of folders that are gone (a test's places) go first.
        std::erase_if(files_, [&](const KeptFile& kept) {
            if (kept.process != self || StillNamed(kept)) return false;
            ::close(kept.fd);
            return true;
        });
        files_.push_back({path});
        return Open(files_.back(), how, error);
    }

  private:
    static bool StillNamed(const KeptFile& kept)
    {
        struct stat st {};
        return ::lstat(kept.path.c_str(), &st) == 0 && st.st_dev == kept.device && st.st_ino == kept.inode;
    }

    static int Open(KeptFile& kept, SynthFileOpen how, std::string* error)
    {
        const int flags = O_RDWR | O_CLOEXEC | (how == SynthFileOpen::Create ? O_CREAT : 0);
        UniqueFd fd = OpenFile(kept.path, flags, 0600, error);
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0) {
            const int why = errno;
            kept.fd = -1;
            errno = why;
            return -1;
        }
        kept.fd = fd.release();
        kept.device = st.st_dev;
        kept.inode = st.st_ino;
        kept.process = ::getpid();
        return kept.fd;
    }

    std::mutex mutex_;
    std::vector<KeptFile> files_;
};

} // namespace

int SynthOpenFile(const std::filesystem::path& path, SynthFileOpen how, std::string* error)
{
    static auto* files = new KeptFiles; // outlives every static destructor
    return files->Get(path, how, error);
}
