// startwatch: launches a program on the current X display and times its start-up as the X server
// sees it: when the program's first top-level window becomes viewable, and when the pixels of its
// first paint have covered the whole window (DAMAGE events), and how much CPU time the program had
// taken by then. Then it samples the process's memory and, if asked, its CPU time over an idle
// stretch, and prints one line of key=value figures.
// Starting the display and the window manager, and the statistics, are left to the caller.
//
//   startwatch [--settle MS] [--idle MS] [--timeout MS] PROGRAM [ARG...]
//   startwatch --wait-wm MS        waits until a window manager runs on the display

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

struct TFree {
    // XCB hands out replies and events as malloc'd blocks, so they have to go back through free,
    // never delete.
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

// Settle counts from the moment the window is mapped, Timeout from the start of the program, and
// Idle from the end of Settle; an empty Idle means that no idle stretch is measured. Command holds
// pointers into argv, without the closing null that execvp needs.
struct TOptions {
    Millis Settle{1000};
    std::optional<Millis> Idle;
    Millis Timeout{30000};
    std::vector<char*> Command;
};

// Failures travel as exceptions so that the destructors on the way run, above all TChild's, which
// ends the program under watch. main prints the message and returns 1.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// The child process, ended and reaped when the watch is over, whatever way it ends.
class TChild {
public:
    explicit TChild(const std::vector<char*>& command) {
        Pid = fork();
        if (Pid < 0)
            Fail("fork failed");
        if (Pid == 0) {
            // execvp wants a null after the last argument, and the caller's vector is const, so
            // the null goes on a copy.
            std::vector<char*> argv = command;
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            std::perror(argv[0]);
            // Reached only when execvp failed. _exit leaves out the exit handlers and the stdio
            // buffers copied from the parent, which would otherwise be run and flushed twice. The
            // parent notices it as a child that has exited.
            _exit(127);
        }
        // A pidfd becomes readable when the process exits, so a single poll can wait for the X
        // connection and the child together, with no signal handler.
        ExitFd = static_cast<int>(syscall(SYS_pidfd_open, Pid, 0));
        if (ExitFd < 0) {
            // A constructor that throws gets no destructor call, so the child must be ended and
            // reaped here.
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
            Fail("pidfd_open failed");
        }
    }
    // A copy would signal, reap and close the same child twice.
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    ~TChild() {
        // The child gets three seconds to end by itself; poll returning 0 means they ran out, and
        // SIGKILL follows. Until waitpid reaps it, the pid cannot be given to another process, so
        // both signals reach the right one even if it has already exited.
        kill(Pid, SIGTERM);
        pollfd exited{ExitFd, POLLIN, 0};
        if (poll(&exited, 1, 3000) == 0)
            kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        close(ExitFd);
    }

    pid_t Pid;
    int ExitFd; // readable once the child has exited
};

// Figures that Linux keeps per process; the CPU figures add up all its threads.
struct TProcessSample {
    // The figures are running totals, so a stretch of time is measured as the difference of two
    // samples.
    long CpuTicks = 0;        // utime + stime, in clock ticks
    double CpuMs = 0;         // time on a CPU by the scheduler's own clock, all threads
    long ContextSwitches = 0; // voluntary and involuntary, all threads: how often it woke
};

// smaps_rollup sums all mappings of the process in lines such as "Rss:   1234 kB". The colon in
// the comparison keeps "Pss" from matching "Pss_Anon:", and stol skips the blanks and stops before
// the unit.
long ReadKib(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":"))
            return std::stol(line.substr(key.size() + 1));
    Fail("no " + key + " in smaps_rollup of process " + std::to_string(pid));
}

TProcessSample SampleProcess(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid);
    TProcessSample sample;
    std::ifstream stat(dir + "/stat");
    // The name may itself hold a closing parenthesis, so the last one in the line is looked for,
    // and the count resumes two characters after it.
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; fields 14 and 15 count from after it.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // The first field after the name is number 3, the state. Fields 3 to 13 are read only to get
    // past them.
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number >= 14)
            sample.CpuTicks += std::stol(field);
    // Each thread has its own directory under task. The first number in its schedstat is its time
    // on a CPU in nanoseconds, hence the division by 1e6.
    for (const auto& task : std::filesystem::directory_iterator(dir + "/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        // A thread may end between the listing and the read; the zero then stands and the thread
        // adds nothing.
        double ns = 0;
        schedstat >> ns;
        sample.CpuMs += ns / 1e6;
        std::ifstream status(task.path() / "status");
        // The search text fits both voluntary_ctxt_switches and nonvoluntary_ctxt_switches, so the
        // two are added together.
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                sample.ContextSwitches += std::stol(line.substr(line.find(':') + 1));
    }
    return sample;
}

// Which pixels of the watched window have been drawn since it became viewable.
class TCoverage {
public:
    // Marks in the part common to both sizes are kept and new pixels start as undrawn. A fully
    // drawn 100 by 50 window that grows to 120 by 50 has 20 * 50 = 1000 pixels missing again;
    // shrinking drops the marks outside.
    void Resize(int width, int height) {
        std::vector<bool> grown(static_cast<size_t>(width) * height);
        // Rows lie one after another, so the old and the new array need different row lengths in
        // the index.
        for (int y = 0; y < std::min(height, Height); ++y)
            for (int x = 0; x < std::min(width, Width); ++x)
                grown[y * width + x] = Drawn[y * Width + x];
        Drawn.swap(grown);
        Width = width;
        Height = height;
        Missing = std::count(Drawn.begin(), Drawn.end(), false);
    }
    // The area is relative to the window and may reach past its edges, so it is clipped first.
    // Only a pixel's first drawing lowers Missing, so overlapping rectangles are not counted
    // twice.
    void Add(const xcb_rectangle_t& area) {
        const int right = std::min<int>(area.x + area.width, Width);
        const int bottom = std::min<int>(area.y + area.height, Height);
        for (int y = std::max<int>(area.y, 0); y < bottom; ++y)
            for (int x = std::max<int>(area.x, 0); x < right; ++x)
                if (!Drawn[y * Width + x]) {
                    Drawn[y * Width + x] = true;
                    --Missing;
                }
    }
    // Before the first Resize nothing is missing either; the test on Width keeps that state, and a
    // window of no width, from passing as painted.
    bool Complete() const { return Width > 0 && Missing == 0; }

private:
    std::vector<bool> Drawn;
    int Width = 0;
    int Height = 0;
    // The number of false entries in Drawn, kept up to date so that Complete need not scan the
    // pixels.
    long Missing = 0;
};

// Each query waits for its reply. Events that arrive meanwhile stay in XCB's queue until NextEvent
// takes them. A window may vanish at any moment, so the queries about windows answer with an
// empty, false or zero value instead of failing.
class TDisplay {
public:
    TDisplay() {
        // A null name takes the display from DISPLAY. xcb_connect returns an object even on
        // failure, so only the error check tells.
        Connection = xcb_connect(nullptr, &ScreenNumber);
        if (xcb_connection_has_error(Connection))
            Fail("cannot open the display; is DISPLAY set?");
        // The iterator begins at screen 0 and is moved on to the screen that the display name
        // chose.
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(Connection));
        for (int i = 0; i < ScreenNumber; ++i)
            xcb_screen_next(&screens);
        Root = screens.data->root;
    }
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    ~TDisplay() { xcb_disconnect(Connection); }

    xcb_atom_t Atom(const char* name) const {
        // The 0 asks the server to create the atom if it does not exist yet, so a name works even
        // before any window manager has used it.
        const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, std::strlen(name), name), nullptr));
        if (!reply)
            Fail(std::string("cannot intern ") + name);
        return reply->atom;
    }
    // Reads one 32-bit unit of whatever type, as _NET_SUPPORTING_WM_CHECK holds a window and
    // _NET_WM_PID a cardinal. The result is empty if the property is not set or the window is
    // gone.
    std::optional<uint32_t> CardinalProperty(xcb_window_t window, xcb_atom_t property) const {
        const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, window, property, XCB_ATOM_ANY, 0, 1),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return std::nullopt;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }
    // This replaces the events chosen earlier for the window on this connection. The request is
    // only queued: it needs a flush, or a later query that waits for its reply, to reach the
    // server.
    void Watch(xcb_window_t window, uint32_t events) const {
        xcb_change_window_attributes(Connection, window, XCB_CW_EVENT_MASK, &events);
    }
    // Viewable is more than mapped: all ancestors must be mapped too, so a window inside a frame
    // not yet mapped gives false.
    bool Viewable(xcb_window_t window) const {
        const TReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
            Connection, xcb_get_window_attributes(Connection, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    std::pair<int, int> Size(xcb_window_t window) const {
        const TReply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, window), nullptr));
        return reply ? std::pair<int, int>{reply->width, reply->height} : std::pair{0, 0};
    }
    // Parents up to, not including, the root.
    std::vector<xcb_window_t> Ancestors(xcb_window_t window) const {
        // Ordered from the direct parent outwards, and empty for a window that sits directly on
        // the root.
        std::vector<xcb_window_t> ancestors;
        for (;;) {
            const TReply<xcb_query_tree_reply_t> reply(
                xcb_query_tree_reply(Connection, xcb_query_tree(Connection, window), nullptr));
            if (!reply || reply->parent == Root || reply->parent == XCB_WINDOW_NONE)
                return ancestors;
            window = reply->parent;
            ancestors.push_back(window);
        }
    }
    // Waits for the next event until the deadline; null when it passed or the child exited.
    TReply<xcb_generic_event_t> NextEvent(Clock::time_point deadline, int childExitFd) const {
        for (;;) {
            // The queue comes before the poll: an event may have been read from the socket along
            // with an earlier reply, and poll would then wait although it is already here.
            if (xcb_generic_event_t* event = xcb_poll_for_event(Connection))
                return TReply<xcb_generic_event_t>(event);
            if (xcb_connection_has_error(Connection))
                Fail("lost the display");
            // Rounded up, so that a remaining 0.4 ms waits 1 ms instead of spinning on a zero
            // timeout.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return nullptr;
            // With childExitFd at -1 only the first entry is polled, and the revents of the second
            // stays 0.
            pollfd fds[] = {{xcb_get_file_descriptor(Connection), POLLIN, 0},
                            {childExitFd, POLLIN, 0}};
            if (poll(fds, childExitFd < 0 ? 1 : 2, static_cast<int>(left.count())) < 0 &&
                errno != EINTR)
                Fail("poll failed");
            // The caller has to look at the descriptor itself to tell an exit from a passed
            // deadline.
            if (fds[1].revents)
                return nullptr;
        }
    }

    xcb_connection_t* Connection;
    int ScreenNumber = 0;
    xcb_window_t Root;
};

int WaitForWindowManager(Millis timeout) {
    const TDisplay display;
    const xcb_atom_t check = display.Atom("_NET_SUPPORTING_WM_CHECK");
    // The watch comes before the first look at the property, so a manager that starts in between
    // still causes an event. The look waits for its reply and so sends the watch along.
    display.Watch(display.Root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    // Any event is just a reason to read the property again. Without a manager by the deadline the
    // result is 1, which becomes the exit status.
    while (!display.CardinalProperty(display.Root, check))
        if (!display.NextEvent(deadline, -1))
            return 1;
    return 0;
}

// What one start-up gave, in milliseconds and KiB counted from just before the fork.
struct TFigures {
    std::optional<Millis> Mapped;
    std::optional<Millis> Painted;
    double PaintedCpuMs = NAN; // CPU time the program had taken by then, all threads
    long RssKib = 0;
    long PssKib = 0;
    std::optional<TProcessSample> IdleStart;
    std::optional<TProcessSample> IdleEnd;
};

void Print(const TFigures& figures) {
    // A time that is not set prints as nan, which keeps the keys of the line the same.
    const auto ms = [](const std::optional<Millis>& t) { return t ? t->count() : NAN; };
    std::printf("mapped_ms=%.1f painted_ms=%.1f painted_cpu_ms=%.1f rss_kib=%ld pss_kib=%ld",
                ms(figures.Mapped), ms(figures.Painted), figures.PaintedCpuMs, figures.RssKib,
                figures.PssKib);
    if (figures.IdleStart && figures.IdleEnd) {
        // With 100 clock ticks a second, a difference of 3 ticks prints as 30 ms; the scheduler's
        // figure beside it is finer.
        const long ticks = figures.IdleEnd->CpuTicks - figures.IdleStart->CpuTicks;
        std::printf(" idle_ticks=%ld idle_tick_ms=%.0f idle_cpu_ms=%.2f idle_wakeups=%ld", ticks,
                    ticks * 1000.0 / sysconf(_SC_CLK_TCK),
                    figures.IdleEnd->CpuMs - figures.IdleStart->CpuMs,
                    figures.IdleEnd->ContextSwitches - figures.IdleStart->ContextSwitches);
    }
    std::printf("\n");
}

// Returns once the child has been ended, so that nothing it prints can follow the figures.
TFigures WatchStartUp(const TOptions& options) {
    // Declared before the child, so it is destroyed after it: the connection outlasts the program.
    const TDisplay display;
    const auto* damage = xcb_get_extension_data(display.Connection, &xcb_damage_id);
    if (!damage || !damage->present)
        Fail("the display has no DAMAGE extension");
    // DAMAGE expects a client to name its version before other requests. The reply is waited for
    // and freed at once.
    TReply<xcb_damage_query_version_reply_t>(xcb_damage_query_version_reply(
        display.Connection, xcb_damage_query_version(display.Connection, 1, 1), nullptr));
    const xcb_atom_t pidAtom = display.Atom("_NET_WM_PID");
    // The root reports new top-level windows through this mask. It is flushed before the fork, so
    // that the program cannot create its window unseen.
    display.Watch(display.Root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(display.Connection);

    const auto start = Clock::now();
    const TChild child(options.Command);
    const auto since = [&] { return Millis(Clock::now() - start); };
    const auto at = [&](Millis t) {
        return start + std::chrono::duration_cast<Clock::duration>(t);
    };

    TFigures figures;
    std::optional<xcb_window_t> target;
    TCoverage coverage;
    bool memorySampled = false;
    for (;;) {
        Millis deadline = options.Timeout;
        // The deadline moves with the stage. With the window mapped at 200 ms, a settle of 1000
        // and an idle of 5000, memory is read at 1200 ms and the idle stretch ends at 6200 ms.
        // Without an idle stretch the loop ends once memory is sampled and the window painted, and
        // until then the overall timeout applies.
        if (figures.Mapped) {
            const Millis settled = *figures.Mapped + options.Settle;
            if (!memorySampled)
                deadline = settled;
            else if (options.Idle)
                deadline = settled + *options.Idle;
            else if (figures.Painted)
                break;
        }
        const auto event = display.NextEvent(at(deadline), child.ExitFd);
        if (!event) {
            // NextEvent returns null for an exit as well as for a deadline, so the exit is ruled
            // out before /proc is read.
            if (pollfd exited{child.ExitFd, POLLIN, 0}; poll(&exited, 1, 0) > 0)
                Fail("the program exited during the watch");
            if (figures.Mapped && !memorySampled) {
                figures.RssKib = ReadKib(child.Pid, "Rss");
                figures.PssKib = ReadKib(child.Pid, "Pss");
                if (options.Idle)
                    figures.IdleStart = SampleProcess(child.Pid);
                memorySampled = true;
                // Back to the top, where the deadline for the next stage is worked out.
                continue;
            }
            // A window still not fully painted when the idle stretch ends counts as a failure.
            if (memorySampled && options.Idle && figures.Painted) {
                figures.IdleEnd = SampleProcess(child.Pid);
                break;
            }
            Fail(figures.Mapped ? "the window was not fully painted in time"
                                : "no window was mapped in time");
        }
        // The top bit marks events sent by another client, such as the ConfigureNotify a window
        // manager sends after a move. Masking it off treats them like the server's own.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            // Every new top-level window gets its own DAMAGE watch at once, so that no paint can
            // slip in between mapping and the watch; all but the program's window are ignored.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            // Once a window has been put into a frame, the root no longer reports on it, so it is
            // watched directly.
            display.Watch(created->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            // At the raw level the server reports every drawn rectangle without waiting for
            // earlier damage to be subtracted.
            xcb_damage_create(display.Connection, xcb_generate_id(display.Connection),
                              created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            // NextEvent does not flush, so without this the requests could lie in the buffer while
            // it waits.
            xcb_flush(display.Connection);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* reparented = reinterpret_cast<xcb_reparent_notify_event_t*>(event.get());
            if (target && reparented->window == *target) {
                // The frames' own map events are needed, as they can be what finally makes the
                // window viewable.
                for (const xcb_window_t frame : display.Ancestors(*target))
                    display.Watch(frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                xcb_flush(display.Connection);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            // Only the first match counts. Override-redirect windows, such as menus and tooltips,
            // are passed over, and the window must carry the pid of the forked process itself: one
            // opened by a further process that a launcher starts does not match.
            if (!target && !mapped->override_redirect &&
                display.CardinalProperty(mapped->window, pidAtom) ==
                    static_cast<uint32_t>(child.Pid)) {
                target = mapped->window;
                for (const xcb_window_t frame : display.Ancestors(*target))
                    display.Watch(frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                xcb_flush(display.Connection);
            }
            // A window manager maps its frame around the window after the window itself.
            if (target && !figures.Mapped && display.Viewable(*target)) {
                figures.Mapped = since();
                const auto [width, height] = display.Size(*target);
                coverage.Resize(width, height);
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
            // Frames and other windows send this event too. A mere move brings the same size, and
            // Resize then keeps all marks.
            if (figures.Mapped && configured->window == *target)
                coverage.Resize(configured->width, configured->height);
            break;
        }
        default:
            // The server assigns an extension's event numbers at run time, so this one cannot be a
            // case label.
            if (event->response_type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                if (figures.Mapped && !figures.Painted && drawn->drawable == *target) {
                    coverage.Add(drawn->area);
                    if (coverage.Complete()) {
                        figures.Painted = since();
                        // Read straight after the time, so that both figures describe the same
                        // moment.
                        figures.PaintedCpuMs = SampleProcess(child.Pid).CpuMs;
                    }
                }
            }
            break;
        }
    }
    return figures;
}

Millis MillisArgument(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // strtod stops at the first character it cannot use, so "250ms" leaves end at the m and is
    // refused, while "1.5" passes.
    if (*end != '\0' || value < 0)
        Fail(std::string("not a number of milliseconds: ") + text);
    return Millis(value);
}

int Run(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--wait-wm") == 0)
        return WaitForWindowManager(MillisArgument(argv[2]));
    TOptions options;
    int i = 1;
    // Options come in pairs, and the first argument without a dash begins the command. "--settle
    // 500 prog --idle 3" sets Settle to 500 and leaves "--idle 3" to prog.
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        const Millis value = MillisArgument(argv[i + 1]);
        if (std::strcmp(argv[i], "--settle") == 0)
            options.Settle = value;
        else if (std::strcmp(argv[i], "--idle") == 0)
            options.Idle = value;
        else if (std::strcmp(argv[i], "--timeout") == 0)
            options.Timeout = value;
        else
            Fail(std::string("unknown option ") + argv[i]);
    }
    options.Command.assign(argv + i, argv + argc);
    if (options.Command.empty())
        Fail("usage: startwatch [--settle MS] [--idle MS] [--timeout MS] PROGRAM [ARG...]\n"
             "       startwatch --wait-wm MS");
    Print(WatchStartUp(options));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Catching here makes sure that the stack is unwound, and so the child ended, before the
    // process returns.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startwatch: %s\n", error.what());
        return 1;
    }
}
