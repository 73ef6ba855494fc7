// An ALSA control plugin for tests: a sound card with no hardware behind it whose mixer holds
// "Master Playback Volume" (0..87) and "Capture Volume" (0..63), two channels each, kept as four
// numbers in a text file ("master-left master-right capture-left capture-right"). Writing the
// file from outside is a change made by another program: the plugin reports it as a value event.
//
// Used through an ALSA configuration of the test's own:
//   ctl_type.lirra_state { lib "/path/to/this/module.so" }
//   ctl.lirra { type lirra_state; state "/path/to/levels" }

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Element {
    const char *name;
    long max;
};
// An element's index is its key in every callback and its place in the file: key k uses levels[2k]
// and levels[2k+1], so "60 50 40 40" gives master 60/50 and capture 40/40.
constexpr std::array<Element, 2> Elements{{{"Master Playback Volume", 87}, {"Capture Volume", 63}}};
constexpr int Channels = 2;
using Levels = std::array<long, Elements.size() * Channels>;

// ext.private_data points back at this struct. pendingEvents is the number of element events still
// to report after a change of the file.
struct StateMixer {
    snd_ctl_ext_t ext{};
    std::string statePath;
    int pendingEvents = 0;
};

StateMixer *mixerOf(snd_ctl_ext_t *ext)
{
    return static_cast<StateMixer *>(ext->private_data);
}

// True only if all four numbers parse; on failure, levels may be partly overwritten. Values are
// not checked against the element's max.
bool readLevels(const std::string &path, Levels &levels)
{
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    int read = 0;
    for (long &level : levels)
        read += std::fscanf(f, "%ld", &level) == 1 ? 1 : 0;
    std::fclose(f);
    return read == int(levels.size());
}

// Truncates the file and writes four numbers; success rests on fclose flushing them.
bool writeLevels(const std::string &path, const Levels &levels)
{
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "%ld %ld %ld %ld\n", levels[0], levels[1], levels[2], levels[3]);
    return std::fclose(f) == 0;
}

// Only the interface and the name are set; the other fields of id are left as they were.
void setId(snd_ctl_elem_id_t *id, unsigned int index)
{
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, Elements[index].name);
}

int elemCount(snd_ctl_ext_t *)
{
    return int(Elements.size());
}

// An offset of the element count or more is rejected with -EINVAL.
int elemList(snd_ctl_ext_t *, unsigned int offset, snd_ctl_elem_id_t *id)
{
    if (offset >= Elements.size())
        return -EINVAL;
    setId(id, offset);
    return 0;
}

// Matches on the name alone; any other name gives SND_CTL_EXT_KEY_NOT_FOUND.
snd_ctl_ext_key_t findElem(snd_ctl_ext_t *, const snd_ctl_elem_id_t *id)
{
    const char *name = snd_ctl_elem_id_get_name(id);
    for (unsigned int i = 0; i < Elements.size(); ++i) {
        if (std::strcmp(name, Elements[i].name) == 0)
            return i;
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

// Every key gets the same attributes: integer, read-write, two channels.
int getAttribute(snd_ctl_ext_t *, snd_ctl_ext_key_t, int *type, unsigned int *acc, unsigned int *count)
{
    *type = SND_CTL_ELEM_TYPE_INTEGER;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    *count = Channels;
    return 0;
}

// The key is an index from findElem; the range is 0..max in steps of 1.
int getIntegerInfo(snd_ctl_ext_t *, snd_ctl_ext_key_t key, long *imin, long *imax, long *istep)
{
    *imin = 0;
    *imax = Elements[key].max;
    *istep = 1;
    return 0;
}

// The file is read anew on every call, so a change written by anyone is seen at the next read; an
// unreadable file gives -EIO.
int readInteger(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *value)
{
    Levels levels{};
    if (!readLevels(mixerOf(ext)->statePath, levels))
        return -EIO;
    for (int c = 0; c < Channels; ++c)
        value[c] = levels[key * Channels + c];
    return 0;
}

// Rewrites all four numbers, keeping the other element's two. Values are stored as given, not
// clamped. Returns 1 if any channel changed, else 0; closing the file also raises the inotify
// event.
int writeInteger(snd_ctl_ext_t *ext, snd_ctl_ext_key_t key, long *value)
{
    Levels levels{};
    if (!readLevels(mixerOf(ext)->statePath, levels))
        return -EIO;
    bool changed = false;
    for (int c = 0; c < Channels; ++c) {
        changed = changed || levels[key * Channels + c] != value[c];
        levels[key * Channels + c] = value[c];
    }
    if (!writeLevels(mixerOf(ext)->statePath, levels))
        return -EIO;
    return changed ? 1 : 0;
}

// A change of the file (by anyone) is reported as a value event of every element.
int readEvent(snd_ctl_ext_t *ext, snd_ctl_elem_id_t *id, unsigned int *eventMask)
{
    StateMixer *m = mixerOf(ext);
    alignas(inotify_event) char buffer[4096];
    // poll_fd is non-blocking, so the loop ends once drained. Any notification resets the count to
    // the number of elements rather than adding to it, so several writes make one round of events.
    while (::read(ext->poll_fd, buffer, sizeof buffer) > 0)
        m->pendingEvents = int(Elements.size());
    if (m->pendingEvents == 0)
        return -EAGAIN;
    // Elements are reported from the last index to the first: Capture Volume, then Master Playback
    // Volume.
    setId(id, unsigned(--m->pendingEvents));
    *eventMask = SND_CTL_EVENT_MASK_VALUE;
    return 1;
}

// ext lives inside the StateMixer, so nothing may touch ext after the delete.
void closeMixer(snd_ctl_ext_t *ext)
{
    StateMixer *m = mixerOf(ext);
    ::close(ext->poll_fd);
    delete m;
}

// Built once; callbacks not assigned here stay null.
const snd_ctl_ext_callback_t Callbacks = [] {
    snd_ctl_ext_callback_t c{};
    c.close = closeMixer;
    c.elem_count = elemCount;
    c.elem_list = elemList;
    c.find_elem = findElem;
    c.get_attribute = getAttribute;
    c.get_integer_info = getIntegerInfo;
    c.read_integer = readInteger;
    c.write_integer = writeInteger;
    c.read_event = readEvent;
    return c;
}();

// snprintf cuts the text to fit and null-terminates it.
void copyName(char *target, std::size_t size, const char *text)
{
    std::snprintf(target, size, "%s", text);
}

} // namespace

extern "C" {

SND_CTL_PLUGIN_DEFINE_FUNC(lirra_state)
{
    (void)root;
    const char *state = nullptr;
    snd_config_iterator_t i;
    snd_config_iterator_t next;
    // Only comment, type, hint and state are accepted; any other key, or a state that is not a
    // string, gives -EINVAL.
    snd_config_for_each(i, next, conf)
    {
        snd_config_t *n = snd_config_iterator_entry(i);
        const char *id = nullptr;
        if (snd_config_get_id(n, &id) < 0)
            continue;
        if (std::strcmp(id, "comment") == 0 || std::strcmp(id, "type") == 0 || std::strcmp(id, "hint") == 0)
            continue;
        if (std::strcmp(id, "state") == 0 && snd_config_get_string(n, &state) >= 0)
            continue;
        return -EINVAL;
    }
    Levels levels{};
    // A missing state or a file without four readable numbers gives -ENOENT.
    if (!state || !readLevels(state, levels))
        return -ENOENT;
    // IN_CLOSE_WRITE fires when a writer closes the file; IN_NONBLOCK is what lets readEvent's
    // drain loop end.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, state, IN_CLOSE_WRITE) < 0) {
        if (fd >= 0)
            ::close(fd);
        return -ENODEV;
    }
    // Freed by closeMixer once created, or just below if creation fails.
    auto *m = new StateMixer;
    m->statePath = state;
    m->ext.version = SND_CTL_EXT_VERSION;
    m->ext.card_idx = 0;
    copyName(m->ext.id, sizeof m->ext.id, "LirraState");
    copyName(m->ext.driver, sizeof m->ext.driver, "lirra_state");
    copyName(m->ext.name, sizeof m->ext.name, "Lirra test mixer");
    copyName(m->ext.longname, sizeof m->ext.longname, "Lirra test mixer kept in a file");
    copyName(m->ext.mixername, sizeof m->ext.mixername, "Lirra test mixer");
    m->ext.poll_fd = fd;
    m->ext.callback = &Callbacks;
    m->ext.private_data = m;
    const int err = snd_ctl_ext_create(&m->ext, name, mode);
    if (err < 0) {
        ::close(fd);
        delete m;
        return err;
    }
    *handlep = m->ext.handle;
    return 0;
}

// Exports the version symbol that ALSA checks when loading the plugin.
SND_CTL_PLUGIN_SYMBOL(lirra_state)

} // extern "C"
