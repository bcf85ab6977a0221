// SPDX-FileCopyrightText: 2026 Orvanel
// SPDX-License-Identifier: MIT
#include "panel/platform/pagerelease.h"

#include <QDirIterator>
#include <QResource>

#ifdef Q_OS_LINUX
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// Carries the question into the callback of dl_iterate_phdr and the answer back, through the one
// data pointer that call passes along.
struct Range {
    quintptr begin = 0;
    quintptr end = 0;
    bool inReadOnlySegment = false;
};

// Whether [begin, end) lies inside one read-only segment of a loaded
// object: pages there only ever hold what the file holds. Writable
// segments, relocated ones among them, and the heap are left out.
bool readOnlyMapped(quintptr begin, quintptr end) {
    Range range{begin, end};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* wanted = static_cast<Range*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const quintptr first = info->dlpi_addr + segment.p_vaddr;
                // Measured by p_filesz, not the size in memory: bytes past it are zero fill that
                // the file does not hold.
                if (wanted->begin >= first && wanted->end <= first + segment.p_filesz) {
                    wanted->inReadOnlySegment = true;
                    // A nonzero return ends the walk over the loaded objects.
                    return 1;
                }
            }
            return 0;
        },
        &range);
    return range.inReadOnlySegment;
}
#endif

} // namespace

void releasePages(QByteArrayView data) {
#ifdef Q_OS_LINUX
    const auto begin = reinterpret_cast<quintptr>(data.data());
    const auto end = begin + quintptr(data.size());
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    // Rounded inwards, so that pages shared with neighbouring data stay: with pages of 4096 bytes,
    // data from 5000 to 13000 gives 8192 to 12288, one page.
    const quintptr first = (begin + page - 1) / page * page;
    const quintptr last = end / page * page;
    // Data without a whole page can leave last below first, where the unsigned length would wrap.
    // The segment is checked because MADV_DONTNEED drops private changes: heap pages would read as
    // zeros afterwards.
    if (last > first && readOnlyMapped(begin, end))
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    Q_UNUSED(data);
#endif
}

void releaseResourcePages(const QString& folder) {
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QResource resource(files.next());
        if (resource.isValid())
            releasePages(QByteArrayView(resource.data(), resource.size()));
    }
}
