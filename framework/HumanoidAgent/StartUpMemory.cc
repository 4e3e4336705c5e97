// What a player lets go of once it plays: start-up touched far more code and heap than a cycle uses.
#include "HumanoidAgent/HumanoidAgent.hh"

#include "Conf/Conf.hh"

#include <cstdint>
#include <cstring>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace nalt {

namespace {

/// Whether the object's code is patched at load time: its "read-only" pages are then its own copies.
bool hasTextRelocations(dl_phdr_info const& info) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    ElfW(Phdr) const& header = info.dlpi_phdr[i];
    if (header.p_type != PT_DYNAMIC)
      continue;
    auto const* entry = reinterpret_cast<ElfW(Dyn) const*>(info.dlpi_addr + header.p_vaddr);
    for (; entry->d_tag != DT_NULL; ++entry)
      if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
        return true;
  }
  return false;
}

/// Drops this process's mapping of the object's never-written segments (whole pages only); their
/// pages come back from the file on the next touch. The kernel's own object has no file.
int releaseCode(dl_phdr_info* info, std::size_t, void* pageSize) {
  if (info->dlpi_name && std::strstr(info->dlpi_name, "linux-vdso"))
    return 0;
  if (hasTextRelocations(*info))
    return 0;
  std::uintptr_t const page = *static_cast<std::uintptr_t*>(pageSize);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    ElfW(Phdr) const& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_W))
      continue;
    std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    std::uintptr_t end = start + header.p_memsz;
    start = (start + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end > start)
      madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  }
  return 0;
}

} // namespace

void HumanoidAgent::releaseStartUpMemory() {
  SConf::getInstance().release();
  malloc_trim(0);
  std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  dl_iterate_phdr(&releaseCode, &page);
}

} // namespace nalt
