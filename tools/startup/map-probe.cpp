// Starts a program and waits for its first window to be mapped, watching the
// root window's MapNotify events: on a display without a window manager the
// top-level windows are the root's children. At that moment it reads the
// program's CPU time (nanoseconds from /proc/PID/task/*/schedstat, summed
// over its threads: utime and stime in /proc/PID/stat count in 10 ms ticks)
// and its peak resident size; after a settling time it reads the peak again,
// can take a picture of the window, ends the program and prints one line:
//   wall_ms cpu_ms peak_rss_at_map_kib peak_rss_settled_kib
// Usage: map-probe SETTLE_MS SHOT_FILE|- PROGRAM [ARG...]
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double CpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* const dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return -1;
    }
    unsigned long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (stat >> ns) {
            total += ns;
        }
    }
    closedir(dir);
    return static_cast<double>(total) / 1e6;
}

long PeakRssKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: map-probe SETTLE_MS SHOT_FILE|- PROGRAM [ARG...]\n");
        return 2;
    }
    const long settleMs = std::strtol(argv[1], nullptr, 10);
    const std::string shot = argv[2];
    xcb_connection_t* const x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "map-probe: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // The round trip makes sure the server watches before the program starts.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    xcb_window_t mapped = XCB_NONE;
    while (mapped == XCB_NONE) {
        xcb_generic_event_t* const event = xcb_wait_for_event(x);
        if (event == nullptr) {
            break;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        }
        std::free(event);
    }
    const double wall = NowMs() - start;
    const double cpu = CpuMs(pid);
    const long peakAtMap = PeakRssKib(pid);
    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const long peakSettled = PeakRssKib(pid);
    int shotStatus = 0;
    if (mapped != XCB_NONE && shot != "-") {
        const std::string command = "import -window " + std::to_string(mapped) + " '" + shot + "'";
        shotStatus = std::system(command.c_str());
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    if (mapped == XCB_NONE) {
        std::fprintf(stderr, "map-probe: no window was mapped\n");
        return 1;
    }
    std::printf("%.3f %.3f %ld %ld\n", wall, cpu, peakAtMap, peakSettled);
    return shotStatus == 0 ? 0 : 1;
}
