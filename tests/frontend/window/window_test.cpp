// The window display under Xvfb: the probe program runs with VPC_DISPLAY=window, keys are typed
// with xdotool, the window is photographed with xwd, and the photograph must be the picture that
// the PNG renderer makes of the same moment (from a headless run with the same keys), scaled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frontend/render/png.h"
#include "support/headless_run.h"
#include "support/required_tool.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define HAVE_XLIB 1
#endif

namespace {

using namespace std::chrono_literals;

std::string tempPath(const std::string& name) {
    static int counter = 0;
    return std::string(BUILD_DIR) + "/window_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" + name;
}

// An RGB image, row after row.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
};

// Reads an XWD file of a 24- or 32-bit true colour window.
bool readXwd(const std::string& path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() < 100) return false;
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
        return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
    if (bitsPerPixel != 32) return false;
    const size_t first = headerSize + colours * 12;
    if (data.size() < first + static_cast<size_t>(bytesPerLine) * height) return false;
    auto shiftOf = [](uint32_t mask) {
        int s = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++s;
        return s;
    };
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + first + y * bytesPerLine + x * 4;
            const uint32_t v = byteOrder == 0 ? static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24
                                              : static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
            uint8_t* out = &image.rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = static_cast<uint8_t>((v & redMask) >> shiftOf(redMask));
            out[1] = static_cast<uint8_t>((v & greenMask) >> shiftOf(greenMask));
            out[2] = static_cast<uint8_t>((v & blueMask) >> shiftOf(blueMask));
        }
    return true;
}

#ifdef HAVE_WINDOW
TEST(WindowWithoutADisplay, IsRefusedWithAMessageThatNamesTheDisplay) {
    struct Case {
        const char* settings;
        const char* says;
    } cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY", "(DISPLAY and WAYLAND_DISPLAY are not set)"},
        // No X server listens there: the message names it, not "not set".
        {"-u WAYLAND_DISPLAY DISPLAY=:9873", "the display cannot be opened (DISPLAY=':9873')"},
    };
    for (const Case& c : cases) {
        const std::string errors = tempPath("errors.txt");
        // In a sanitizer build: the D-Bus library under SDL keeps an allocation from a failed start.
        const std::string command = std::string("env -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR ") + c.settings +
                                    " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" VPC_DISPLAY=window timeout 20 '" +
                                    PROBE + "' 2>'" + errors + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << c.settings;
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("VPC_DISPLAY=window: cannot open a window"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // That line alone: no library's own complaint about the displays it tried before it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        std::remove(errors.c_str());
    }
}
#endif

class WindowDisplay : public ::testing::Test {
protected:
    pid_t xvfb_ = -1;
    // Options the X server is started with besides its screen's.
    std::vector<std::string> serverOptions_;
    pid_t probe_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string probeErrors_;
    struct Start {
        std::string program;
        std::vector<std::string> settings, arguments;
        std::string output, folder;
    } lastStart_;

    void SetUp() override {
#ifndef HAVE_WINDOW
        GTEST_SKIP() << "this build has no window display (SDL2 was not installed when it was built)";
#endif
        for (const auto& [tool, package] : {std::pair{"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"xwd", "x11-apps"}}) {
            const std::string missing = missingTool(tool, package);
            ASSERT_TRUE(missing.empty()) << missing;
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = fork();
        if (xvfb_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"};
            words.insert(words.end(), serverOptions_.begin(), serverOptions_.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }

    void TearDown() override {
        if (probe_ > 0) {
            kill(probe_, SIGKILL);
            waitpid(probe_, nullptr, 0);
        }
        if (windowManager_ > 0) {
            kill(windowManager_, SIGTERM);
            waitpid(windowManager_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        if (!probeErrors_.empty()) std::remove(probeErrors_.c_str());
    }

    // Starts the probe in a window with these settings ("NAME=value" each).
    void startProbe(const std::vector<std::string>& settings, const std::vector<std::string>& arguments = {}) {
        startProgram(PROBE, settings, arguments);
    }
    // Starts a program in a window; its standard error goes to a file, its standard output too
    // when `output` names one.
    void startProgram(const std::string& program, const std::vector<std::string>& settings,
                      const std::vector<std::string>& arguments = {}, const std::string& output = "",
                      const std::string& folder = "") {
        lastStart_ = {program, settings, arguments, output, folder};
        if (!probeErrors_.empty()) std::remove(probeErrors_.c_str());
        probeErrors_ = tempPath("errors.txt");
        probe_ = fork();
        if (probe_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("VPC_DISPLAY", "window", 1);
            // In a sanitizer build: the X, GL and D-Bus libraries under SDL keep allocations to the
            // end of the process, which the leak checker would count against the program.
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            for (const std::string& s : settings) putenv(const_cast<char*>(s.c_str()));
            const int errors = open(probeErrors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errors, 2);
            if (!output.empty()) dup2(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }

    // How long a test waits for a picture to show, or a program to end: far longer than a busy
    // machine takes; only a hang runs it out.
    static constexpr std::chrono::seconds ShowLimit{60}, EndLimit{30};
    // The viewer's views known from headless runs: its first frames after a Down, two seconds.
    static constexpr int ViewFrames = 140;

    // The probe's exit code once it has ended, or -1 when it is still running after `limit`.
    int waitForProbe(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(probe_, &status, WNOHANG) == probe_) {
                probe_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    std::string probeErrors() const {
        std::ifstream in(probeErrors_);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    std::string x(const std::string& command) const {
        const std::string out = tempPath("x.txt");
        const std::string line = "DISPLAY=" + display_ + " " + command + " >'" + out + "' 2>/dev/null";
        const int status = std::system(line.c_str());
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::remove(out.c_str());
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return status == 0 ? text : "";
    }

    // The program's window id, once it is mapped.
    std::string probeWindow(const std::string& name = "picture_probe") {
        // A generous limit: a sanitizer build on a loaded machine takes its time to map a window.
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        int restarts = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string id = x("xdotool search --onlyvisible --name " + name);
            if (!id.empty()) return id.substr(0, id.find('\n'));
            int status = 0;
            if (waitpid(probe_, &status, WNOHANG) == probe_) {
                probe_ = -1;
                // A loaded X server now and then refuses a connection; the program then says it
                // cannot open a window. That is the test machine's doing: start it once more.
                if (restarts++ < 2 && probeErrors().find("cannot open a window") != std::string::npos) {
                    const Start again = lastStart_;
                    startProgram(again.program, again.settings, again.arguments, again.output, again.folder);
                    continue;
                }
                ADD_FAILURE() << "the probe ended ("
                              << (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                    : "signal " + std::to_string(WTERMSIG(status)))
                              << "): " << probeErrors();
                return "";
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "no window appeared: " << probeErrors();
        return "";
    }

#ifdef HAVE_XLIB
    // What a window manager's close button sends: WM_DELETE_WINDOW.
    void closeWindow(const std::string& window) const {
        Display* d = XOpenDisplay(display_.c_str());
        ASSERT_NE(d, nullptr);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(std::stoul(window));
        event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, event.xclient.window, False, NoEventMask, &event);
        XFlush(d);
        XCloseDisplay(d);
    }
#endif

#ifdef HAVE_XLIB
    // Starts a window manager (openbox) on the X server and waits until it manages windows.
    void startWindowManager() {
        const std::string missing = missingTool("openbox", "openbox");
        ASSERT_TRUE(missing.empty()) << missing;
        windowManager_ = fork();
        if (windowManager_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        Display* d = XOpenDisplay(display_.c_str());
        ASSERT_NE(d, nullptr);
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        bool managing = false;
        for (int tries = 0; tries < 600 && !managing; ++tries) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            managing = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format,
                                          &items, &after, &data) == Success && items == 1;
            if (data) XFree(data);
            if (!managing) std::this_thread::sleep_for(50ms);
        }
        XCloseDisplay(d);
        ASSERT_TRUE(managing) << "openbox did not start";
    }
#endif

    // The size of a window as "WIDTHxHEIGHT".
    std::string windowSize(const std::string& window) const {
        const std::string shape = x("xdotool getwindowgeometry --shell " + window);
        const auto value = [&](const std::string& key) {
            const size_t at = shape.find(key + "=");
            return at == std::string::npos ? std::string("?") : shape.substr(at + key.size() + 1, shape.find('\n', at) - at - key.size() - 1);
        };
        return value("WIDTH") + "x" + value("HEIGHT");
    }

    bool photograph(const std::string& window, Image& image) {
        const std::string path = tempPath("shot.xwd");
        x("xwd -silent -id " + window + " -out '" + path + "'");
        const bool ok = readXwd(path, image);
        std::remove(path.c_str());
        return ok;
    }

    // The PNG that a headless run of the probe (or another program) makes with these keys.
    static Image headlessPicture(const std::string& keys, const std::string& argument = "",
                                 const std::string& program = PROBE) {
        const std::string png = tempPath("expected.png");
        support::HeadlessRun run{.program = program, .environment = {{"VPC_KEYS", keys}, {"VPC_PNG", png}}};
        if (!argument.empty()) run.arguments.push_back(argument);
        EXPECT_FALSE(support::runHeadless(run).timedOut) << program << " did not end";
        Image image;
        EXPECT_TRUE(frontend::render::readPng(png.c_str(), image.rgb, image.width, image.height));
        std::remove(png.c_str());
        return image;
    }

#ifdef TXTVIEW
    // The pictures of the first frames of a headless viewer run on the demo text at one scan line
    // a frame: every view from the top on, one scan line apart; each with the first frame that
    // shows it.
    static std::map<std::string, int> viewerViews(int frames = ViewFrames) {
        const std::string folder = std::string(SOURCE_DIR) + "/examples/demo";
        const std::string pictures = tempPath("frames");
        std::map<std::string, int> views;
        if (mkdir(pictures.c_str(), 0755) != 0) return views;
        const int Frames = frames;
        const std::string runs = "cd '" + folder + "' && for n in $(seq 1 " + std::to_string(Frames) +
                                 "); do VPC_DISPLAY=headless VPC_KEYS=Down VPC_FRAMES=$n VPC_PNG='" + pictures +
                                 "'/$n.png '" + TXTVIEW + "' LEESMIJ.TXT >/dev/null 2>&1; done";
        std::system(runs.c_str());
        for (int n = Frames; n >= 1; --n) {
            const std::string path = pictures + "/" + std::to_string(n) + ".png";
            Image image;
            if (frontend::render::readPng(path.c_str(), image.rgb, image.width, image.height))
                views[std::string(image.rgb.begin(), image.rgb.end())] = n;
            std::remove(path.c_str());
        }
        rmdir(pictures.c_str());
        return views;
    }

    // Waits for the viewer's top view in the window, types Down and photographs the glide.
    void expectWholeViewsWhileGliding(const std::string& window, const std::map<std::string, int>& views) {
        Image shot;
        bool shown = false;
        const auto limit = std::chrono::steady_clock::now() + ShowLimit;
        while (!shown && std::chrono::steady_clock::now() < limit) {
            shown = photograph(window, shot) && views.count(std::string(shot.rgb.begin(), shot.rgb.end()));
            if (!shown) std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(shown) << "the window shows the top of the text";
        x("xdotool windowfocus --sync " + window + " key Down");
        // While the text glides, every photograph is one whole view, and a later one is never
        // further up: no frame mixes the start address of one view with the scan line of another
        // (which would show the view a whole text row away, for one frame, at each row crossing).
        std::set<int> seen;
        int mixed = 0, backwards = 0, shots = 0, last = 0;
        // Photographed for a second and a half, and twice at least (a busy machine takes
        // its photographs slowly), while the glide is still within the views known.
        const auto end = std::chrono::steady_clock::now() + 1500ms, giveUp = end + ShowLimit;
        while ((std::chrono::steady_clock::now() < end || shots < 2) && last < ViewFrames - 30 &&
               std::chrono::steady_clock::now() < giveUp) {
            if (!photograph(window, shot)) continue;
            ++shots;
            const auto view = views.find(std::string(shot.rgb.begin(), shot.rgb.end()));
            if (view == views.end()) {
                ++mixed;
                continue;
            }
            backwards += view->second < last;
            last = view->second;
            seen.insert(view->second);
        }
        EXPECT_EQ(mixed, 0) << "of " << shots << " photographs";
        // Presenting must never cause it; a host too busy to run the program within the vertical
        // blank may, as rarely as the host is that busy (a VGA shows the same when a program misses
        // the blank). One such photograph is let pass; presenting that made the program late showed
        // one at every row crossing, 4 or more in this time.
        EXPECT_LE(backwards, 1) << "of " << shots << " photographs";
        EXPECT_GE(seen.size(), 2u) << "the text moves";
    }
#endif

    // Pixels of a photograph of a window of any size that are not as they should be: in the area
    // (x, y, width, height) the picture, scaled by a whole factor when the area is a whole multiple
    // of it and otherwise each pixel one of the picture's pixels next to where it maps to (nearest,
    // not a blend); black around it. -1 when the photograph has another size.
    static int differencesInArea(const Image& shot, const Image& expected, int windowWidth, int windowHeight, int left,
                                 int top, int width, int height) {
        if (shot.width != windowWidth || shot.height != windowHeight) return -1;
        const bool whole = width % expected.width == 0 && height == width / expected.width * expected.height;
        int wrong = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int xx = 0; xx < shot.width; ++xx) {
                const uint32_t pixel = shot.at(xx, y);
                if (xx < left || xx >= left + width || y < top || y >= top + height) {
                    wrong += pixel != 0;
                    continue;
                }
                const int sx = (xx - left) * expected.width / width, sy = (y - top) * expected.height / height;
                if (whole) {
                    wrong += pixel != expected.at(sx, sy);
                    continue;
                }
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = sx + dx, ny = sy + dy;
                        near = nx >= 0 && ny >= 0 && nx < expected.width && ny < expected.height && pixel == expected.at(nx, ny);
                    }
                wrong += !near;
            }
        return wrong;
    }

    // Pixels of the photograph that differ from the expected picture scaled by `scale`.
    static int differences(const Image& shot, const Image& expected, int scale) {
        if (shot.width != expected.width * scale || shot.height != expected.height * scale) return -1;
        int wrong = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int xx = 0; xx < shot.width; ++xx) wrong += shot.at(xx, y) != expected.at(xx / scale, y / scale);
        return wrong;
    }

    // Photographs the window until it shows `expected` scaled by `scale` (0 pixels wrong) or a
    // hang is the only explanation left; the pixels wrong in the last photograph. `shot` keeps it.
    int differencesOnceShown(const std::string& window, const Image& expected, int scale, Image& shot) {
        int wrong = -2;
        const auto limit = std::chrono::steady_clock::now() + ShowLimit;
        while (wrong != 0 && std::chrono::steady_clock::now() < limit) {
            if (photograph(window, shot)) wrong = differences(shot, expected, scale);
            if (wrong != 0) std::this_thread::sleep_for(50ms);
        }
        return wrong;
    }
};

TEST_F(WindowDisplay, ShowsThePictureOfThePngRendererScaledAfterTypedKeys) {
    const Image expected = headlessPicture("Down,Down"), first = headlessPicture("");
    ASSERT_EQ(expected.width, 720);
    startProbe({"VPC_SCALE=2"});
    const std::string window = probeWindow();
    ASSERT_FALSE(window.empty());
    // The keys are typed once the program shows its first picture: a window just mapped may not
    // take keys yet on a busy machine.
    Image shot;
    ASSERT_EQ(differencesOnceShown(window, first, 2, shot), 0) << "the probe's first picture";
    x("xdotool windowfocus --sync " + window + " key --delay 50 Down Down");
    // The window shows the keys' effect within a few frames; look until it does.
    const int wrong = differencesOnceShown(window, expected, 2, shot);
    EXPECT_EQ(shot.width, 1440);
    EXPECT_EQ(shot.height, 800);
    EXPECT_EQ(wrong, 0) << "pixels that differ from the PNG renderer's picture";
    // Esc ends the probe the ordinary way.
    x("xdotool windowfocus --sync " + window + " key Escape");
    EXPECT_EQ(waitForProbe(EndLimit), 0) << probeErrors();
}

TEST_F(WindowDisplay, AResizedWindowShowsTheWholePictureSharplyInTheMiddleWithBlackBars) {
    const Image expected = headlessPicture("");
    ASSERT_EQ(expected.width, 720);
    startProbe({"VPC_SCALE=1"});
    const std::string window = probeWindow();
    ASSERT_FALSE(window.empty());
    struct Case {
        int width, height;  // the window
        int left, top, pictureWidth, pictureHeight;  // where the picture goes
    } cases[] = {
        {1000, 700, 140, 150, 720, 400},   // room for 1 but not 2: whole, bars on all sides
        {1600, 1000, 80, 100, 1440, 800},  // twice
        {1600, 600, 440, 100, 720, 400},   // wide: the height decides, bars left and right
        {600, 300, 30, 0, 540, 300},       // smaller than the picture: its shape kept, nearest pixels
        {540, 600, 0, 150, 540, 300},      // narrow: bars above and below
    };
    // In the screen's corner, so that every size fits on the screen to be photographed whole.
    x("xdotool windowmove --sync " + window + " 0 0");
    for (const Case& c : cases) {
        x("xdotool windowsize --sync " + window + " " + std::to_string(c.width) + " " + std::to_string(c.height));
        Image shot;
        int wrong = -2;
        for (int tries = 0; tries < 100 && wrong != 0; ++tries) {
            if (photograph(window, shot))
                wrong = differencesInArea(shot, expected, c.width, c.height, c.left, c.top, c.pictureWidth, c.pictureHeight);
            if (wrong != 0) std::this_thread::sleep_for(50ms);
        }
        EXPECT_EQ(wrong, 0) << "window " << c.width << "x" << c.height << " photographed " << shot.width << "x"
                            << shot.height;
    }
    x("xdotool windowfocus --sync " + window + " key Escape");
    EXPECT_EQ(waitForProbe(5s), 0) << probeErrors();
}

TEST_F(WindowDisplay, BlinkingCharactersBlinkInTheWindow) {
    // A still picture shows blinking characters on; where it differs from the picture without the
    // blinking word are the word's cells. With the word off those cells hold their background.
    const Image on = headlessPicture("", "blink");
    const Image plain = headlessPicture("");
    ASSERT_EQ(on.width, 720);
    ASSERT_EQ(plain.width, 720);
    int left = on.width, right = -1, top = on.height, bottom = -1;
    for (int y = 0; y < on.height; ++y)
        for (int xx = 0; xx < on.width; ++xx)
            if (on.at(xx, y) != plain.at(xx, y))
                left = std::min(left, xx), right = std::max(right, xx), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(right, 0) << "the word is in the picture";
    left = left / 9 * 9, right = (right / 9 + 1) * 9, top = top / 16 * 16, bottom = (bottom / 16 + 1) * 16;
    std::map<uint32_t, int> colours;
    for (int y = top; y < bottom; ++y)
        for (int xx = left; xx < right; ++xx) ++colours[on.at(xx, y)];
    uint32_t background = 0;
    int most = 0;
    for (const auto& [colour, count] : colours)
        if (count > most) background = colour, most = count;
    Image off = on;
    for (int y = top; y < bottom; ++y)
        for (int xx = left; xx < right; ++xx) {
            uint8_t* p = &off.rgb[(static_cast<size_t>(y) * off.width + xx) * 3];
            p[0] = static_cast<uint8_t>(background >> 16), p[1] = static_cast<uint8_t>(background >> 8),
            p[2] = static_cast<uint8_t>(background);
        }
    ASSERT_GT(differences(off, on, 1), 0);

    startProbe({"VPC_SCALE=1"}, {"blink"});
    const std::string window = probeWindow();
    ASSERT_FALSE(window.empty());
    // Photographs back to back: once the picture is up, every one shows the word on or off, and
    // the window goes from on to off and back (16 frames each, about a quarter of a second). The
    // time limit only ends a test that fails; a loaded machine makes it slower, not wrong.
    enum Seen { Neither, On, Off };
    auto look = [&](Seen& seen) {
        Image shot;
        if (!photograph(window, shot)) return false;
        seen = differences(shot, on, 1) == 0 ? On : differences(shot, off, 1) == 0 ? Off : Neither;
        return true;
    };
    const auto limit = std::chrono::steady_clock::now() + 60s;
    Seen seen = Neither;
    while (std::chrono::steady_clock::now() < limit && !(look(seen) && seen == On)) {
    }
    ASSERT_EQ(seen, On) << "the window shows the picture";
    std::vector<Seen> changes{On};
    int others = 0;
    while (std::chrono::steady_clock::now() < limit && changes.size() < 3) {
        if (!look(seen)) continue;
        if (seen == Neither) ++others;
        else if (seen != changes.back()) changes.push_back(seen);
    }
    EXPECT_EQ(changes.size(), 3u) << "on, off and on again";
    EXPECT_EQ(others, 0) << "photographs that show neither the word on nor the word off";
}

#ifdef PELLIDOR
// A folder with the menu program beside a menu file, removed at the end.
struct MenuFolder {
    std::string folder, program, menu;
    std::vector<std::string> others;
    explicit MenuFolder(const std::string& menuText) {
        static int counter = 0;
        folder = std::string(BUILD_DIR) + "/window_" + std::to_string(getpid()) + "_menu" + std::to_string(++counter);
        mkdir(folder.c_str(), 0755);
        program = folder + "/pellidor";
        menu = folder + "/PELLIDOR.DAT";
        if (symlink(PELLIDOR, program.c_str()) != 0) ADD_FAILURE() << "cannot link " << program;
        std::ofstream(menu) << menuText;
    }
    // The process number the menu's command wrote into PID.TXT, once it has (0 after a minute).
    int commandPid() const {
        int pid = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pid == 0 && std::chrono::steady_clock::now() < limit) {
            std::ifstream in(folder + "/PID.TXT");
            if (!(in >> pid)) std::this_thread::sleep_for(50ms);
        }
        return pid;
    }
    ~MenuFolder() {
        for (const std::string& path : others) std::remove(path.c_str());
        for (const std::string& path : {program, menu}) std::remove(path.c_str());
        rmdir(folder.c_str());
    }
};

TEST_F(WindowDisplay, ACommandsOutputAppearsInTheWindowAndTheMenuComesBack) {
    MenuFolder m("MAIN\r\nTITLE=Venstertest\r\nMENUTITLE=Hoofdmenu\r\nMENU_=Kind starten\r\n"
                 "<DOS>echo hallo uit het kind\r\nMENU_=Stoppen\r\n<END>\r\nEND\r\n");
    const std::string output = tempPath("out.txt");
    // The same moments headless: the command's screen at the key prompt, and the menu after it.
    const Image prompt = headlessPicture("Enter", "", m.program);
    const Image menu = headlessPicture("Enter,Space", "", m.program);
    ASSERT_EQ(prompt.width, 720);
    startProgram(m.program, {"VPC_SCALE=1"}, {}, output);
    const std::string window = probeWindow("pellidor");
    ASSERT_FALSE(window.empty());
    x("xdotool windowfocus --sync " + window + " key Return");
    // The prompt's cursor blinks: a photograph matches the picture when it is in the same phase.
    auto showsSoon = [&](const Image& expected) {
        Image shot;
        return differencesOnceShown(window, expected, 1, shot);
    };
    EXPECT_EQ(showsSoon(prompt), 0) << "pixels that differ from the command's screen";
    EXPECT_EQ(x("xdotool search --onlyvisible --name pellidor"), window) << "one window, shown all along";
    x("xdotool windowfocus --sync " + window + " key space");
    EXPECT_EQ(showsSoon(menu), 0) << "pixels that differ from the menu after the command";
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("hallo uit het kind"), std::string::npos) << "nothing on the host's terminal: " << text;
    kill(probe_, SIGTERM);
    waitForProbe(EndLimit);
    std::remove(output.c_str());
}

TEST_F(WindowDisplay, CtrlCWhileACommandRunsBreaksOffTheCommandAlone) {
    MenuFolder m("MAIN\r\nTITLE=Venstertest\r\nMENUTITLE=Hoofdmenu\r\nMENU_=Kind starten\r\n"
                 "<DOS>echo $$ > [SRC]\\PID.TXT; exec sleep 60\r\nEND\r\n");
    m.others.push_back(m.folder + "/PID.TXT");
    const Image menu = headlessPicture("", "", m.program);
    startProgram(m.program, {"VPC_SCALE=1"}, {}, "", m.folder);
    const std::string window = probeWindow("pellidor");
    ASSERT_FALSE(window.empty());
    x("xdotool windowfocus --sync " + window + " key Return");
    const int pid = m.commandPid();
    ASSERT_GT(pid, 0) << "the command ran";
    x("xdotool windowfocus --sync " + window + " key ctrl+c");
    const auto limit = std::chrono::steady_clock::now() + EndLimit;
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(kill(pid, 0), -1) << "the command is broken off";
    EXPECT_EQ(waitForProbe(300ms), -1) << "the menu goes on: " << probeErrors();
    // Its key prompt takes a key, and the menu is back.
    x("xdotool windowfocus --sync " + window + " key space");
    Image shot;
    EXPECT_EQ(differencesOnceShown(window, menu, 1, shot), 0) << "pixels that differ from the menu";
    kill(probe_, SIGTERM);
    waitForProbe(EndLimit);
}

#ifdef HAVE_XLIB
TEST_F(WindowDisplay, F11AndAltEnterSwitchFullScreenAndNeverReachTheProgram) {
    MenuFolder m("MAIN\r\nTITLE=Venstertest\r\nMENUTITLE=Hoofdmenu\r\nMENU_=Kind starten\r\n"
                 "<DOS>echo $$ > [SRC]\\PID.TXT\r\nMENU_=Stoppen\r\n<END>\r\nEND\r\n");
    m.others.push_back(m.folder + "/PID.TXT");
    const Image menu = headlessPicture("", "", m.program);
    const Image moved = headlessPicture("Down", "", m.program);
    ASSERT_EQ(menu.width, 720);
    startWindowManager();
    startProgram(m.program, {"VPC_SCALE=1"}, {}, "", m.folder);
    const std::string window = probeWindow("pellidor");
    ASSERT_FALSE(window.empty());
    // Photographs until the window has this size and shows `picture` at (left, top) by `scale`.
    auto shows = [&](const Image& picture, int width, int height, int scale) {
        Image shot;
        int wrong = -2;
        for (int tries = 0; tries < 200 && wrong != 0; ++tries) {
            if (photograph(window, shot))
                wrong = differencesInArea(shot, picture, width, height, (width - 720 * scale) / 2,
                                          (height - 400 * scale) / 2, 720 * scale, 400 * scale);
            if (wrong != 0) std::this_thread::sleep_for(50ms);
        }
        return wrong;
    };
    ASSERT_EQ(shows(menu, 720, 400, 1), 0) << "the menu in its window";
    // Full screen on the 1600 x 1000 screen: twice the size, bars around.
    x("xdotool windowfocus --sync " + window + " key F11");
    EXPECT_EQ(shows(menu, 1600, 1000, 2), 0) << "full screen; the window is " << windowSize(window);
    x("xdotool windowfocus --sync " + window + " key alt+Return");
    EXPECT_EQ(shows(menu, 720, 400, 1), 0) << "back in its window, which is " << windowSize(window);
    x("xdotool windowfocus --sync " + window + " key alt+Return");
    EXPECT_EQ(shows(menu, 1600, 1000, 2), 0) << "full screen again; the window is " << windowSize(window);
    x("xdotool windowfocus --sync " + window + " key F11");
    EXPECT_EQ(shows(menu, 720, 400, 1), 0) << "back again, the window is " << windowSize(window);
    // The menu got none of them: an Enter would have started the command; the next key is its first.
    x("xdotool windowfocus --sync " + window + " key Down");
    EXPECT_EQ(shows(moved, 720, 400, 1), 0) << "the highlight moved by one, nothing else";
    EXPECT_FALSE(std::filesystem::exists(m.folder + "/PID.TXT")) << "the command never ran";
    kill(probe_, SIGTERM);
    waitForProbe(5s);
}

TEST_F(WindowDisplay, ClosingTheWindowWhileACommandRunsEndsTheCommandAndTheMenu) {
    MenuFolder m("MAIN\r\nTITLE=Venstertest\r\nMENUTITLE=Hoofdmenu\r\nMENU_=Kind starten\r\n"
                 "<CMD>echo $$ > [SRC]\\PID.TXT; exec sleep 60\r\nEND\r\n");
    m.others.push_back(m.folder + "/PID.TXT");
    startProgram(m.program, {"VPC_SCALE=1"}, {}, "", m.folder);
    const std::string window = probeWindow("pellidor");
    ASSERT_FALSE(window.empty());
    // Keys the command never reads, then the close button.
    x("xdotool windowfocus --sync " + window + " key Return a b c Escape");
    const int pid = m.commandPid();
    ASSERT_GT(pid, 0) << "the command ran";
    closeWindow(window);
    EXPECT_EQ(waitForProbe(EndLimit), 0) << probeErrors();
    EXPECT_EQ(kill(pid, 0), -1) << "the command is gone";
}
#endif
#endif

#if defined(PELLIDOR) && defined(TXTVIEW)
TEST_F(WindowDisplay, TheViewerStartedFromTheMenuScrollsThroughWholeViewsInTheMenusWindow) {
    std::ifstream demo(std::string(SOURCE_DIR) + "/examples/demo/PELLIDOR.DAT", std::ios::binary);
    MenuFolder m(std::string((std::istreambuf_iterator<char>(demo)), {}));
    const std::string viewer = m.folder + "/txtview", text = m.folder + "/LEESMIJ.TXT";
    m.others = {viewer, text};
    ASSERT_EQ(symlink(TXTVIEW, viewer.c_str()), 0);
    std::ifstream readme(std::string(SOURCE_DIR) + "/examples/demo/LEESMIJ.TXT", std::ios::binary);
    std::ofstream(text) << readme.rdbuf();
    // Headless: the viewer at the top of the text on the menu's screen, and the menu.
    const Image top = headlessPicture("Down,Down,Down,Enter", "", m.program);
    const Image menu = headlessPicture("Down,Down,Down", "", m.program);
    startProgram(m.program, {"VPC_SCALE=1"}, {}, "", m.folder);
    const std::string window = probeWindow("pellidor");
    ASSERT_FALSE(window.empty());
    Image shot;
    auto showsSoon = [&](const Image& expected) { return differencesOnceShown(window, expected, 1, shot); };
    x("xdotool windowfocus --sync " + window + " key --delay 50 Down Down Down Return");
    EXPECT_EQ(showsSoon(top), 0) << "the viewer in the menu's window";
    EXPECT_EQ(x("xdotool search --onlyvisible --name txtview"), "") << "no window of its own";
    // It glides as smoothly as on its own: one whole view in every photograph.
    expectWholeViewsWhileGliding(window, viewerViews());
    x("xdotool windowfocus --sync " + window + " key Escape");
    EXPECT_EQ(showsSoon(menu), 0) << "the menu is back";
    x("xdotool windowfocus --sync " + window + " key Escape");
    kill(probe_, SIGTERM);
    waitForProbe(EndLimit);
}
#endif

#if defined(HAVE_XLIB) && defined(PELLIDOR) && defined(TXTVIEW)
TEST_F(WindowDisplay, ClosingTheWindowEndsAViewerThatStoppedDrawingAndTheMenu) {
    MenuFolder m("MAIN\r\nTITLE=Venstertest\r\nMENUTITLE=Hoofdmenu\r\nMENU_=Lezen\r\n"
                 "<CMD>echo $$ > [SRC]\\PID.TXT; exec [SRC]\\TXTVIEW [SRC]\\LEESMIJ.TXT\r\nEND\r\n");
    const std::string viewer = m.folder + "/txtview", text = m.folder + "/LEESMIJ.TXT";
    m.others = {viewer, text, m.folder + "/PID.TXT"};
    ASSERT_EQ(symlink(TXTVIEW, viewer.c_str()), 0);
    std::ifstream readme(std::string(SOURCE_DIR) + "/examples/demo/LEESMIJ.TXT", std::ios::binary);
    std::ofstream(text) << readme.rdbuf();
    startProgram(m.program, {"VPC_SCALE=1"}, {}, "", m.folder);
    const std::string window = probeWindow("pellidor");
    ASSERT_FALSE(window.empty());
    x("xdotool windowfocus --sync " + window + " key Return");
    const int pid = m.commandPid();
    ASSERT_GT(pid, 0) << "the viewer ran";
    std::this_thread::sleep_for(300ms);
    x("xdotool windowfocus --sync " + window + " key Down");
    std::this_thread::sleep_for(300ms);
    // The viewer stops in the middle of its glide, between two frames; the window still closes.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    closeWindow(window);
    EXPECT_EQ(waitForProbe(EndLimit), 0) << probeErrors();
    EXPECT_EQ(kill(pid, 0), -1) << "the viewer is gone";
}
#endif

#ifdef TXTVIEW
// The view glides through whole views, on a server that shares memory with its programs (the rows
// sent go through it) and on one that does not (as one on another host): the rows travel in the
// requests.
class WindowGlide : public WindowDisplay, public ::testing::WithParamInterface<bool> {
protected:
    WindowGlide() {
        if (!GetParam()) serverOptions_ = {"-extension", "MIT-SHM"};
    }
};

TEST_P(WindowGlide, TheViewerScrollsSmoothlyThroughWholeViews) {
    const std::map<std::string, int> views = viewerViews();
    ASSERT_GT(views.size(), 100u) << "the headless runs scroll";
    const std::string folder = std::string(SOURCE_DIR) + "/examples/demo";
    startProgram(TXTVIEW, {"VPC_SCALE=1"}, {"LEESMIJ.TXT"}, "", folder);
    const std::string window = probeWindow("txtview");
    ASSERT_FALSE(window.empty());
    expectWholeViewsWhileGliding(window, views);
    x("xdotool windowfocus --sync " + window + " key Escape");
    EXPECT_EQ(waitForProbe(EndLimit), 0) << probeErrors();
}

INSTANTIATE_TEST_SUITE_P(Server, WindowGlide, ::testing::Values(true, false), [](const auto& server) {
    return std::string(server.param ? "SharingMemory" : "WithoutSharedMemory");
});

// While the window is wholly visible, the X server moves the rows it shows as the view glides, and
// the window's own pixels are not brought up to date for them. A window that was covered must
// show the picture it had once it is uncovered: here the glide stops, another window covers part
// of the viewer's and goes away, and the viewer's window shows the view it stopped at.
TEST_F(WindowDisplay, AGlidedViewIsShownAgainWhenAnotherWindowNoLongerCoversIt) {
    constexpr int Frames = 2 * ViewFrames;
    const std::map<std::string, int> views = viewerViews(Frames);
    ASSERT_GT(views.size(), 200u) << "the headless runs scroll";
    const std::string folder = std::string(SOURCE_DIR) + "/examples/demo";
    startProgram(TXTVIEW, {"VPC_SCALE=1"}, {"LEESMIJ.TXT"}, "", folder);
    const std::string window = probeWindow("txtview");
    ASSERT_FALSE(window.empty());
    x("xdotool windowmove --sync " + window + " 0 0");
    // The frame of the view the window shows, or -1 when it shows no whole view.
    auto view = [&] {
        Image shot;
        while (!photograph(window, shot)) {
        }
        const auto known = views.find(std::string(shot.rgb.begin(), shot.rgb.end()));
        return known == views.end() ? -1 : known->second;
    };
    // Photographs until `shown` holds (or only a hang is left); the last frame seen.
    auto until = [&](auto shown) {
        int frame = -1;
        for (const auto limit = std::chrono::steady_clock::now() + ShowLimit;
             !shown(frame) && std::chrono::steady_clock::now() < limit;)
            frame = view();
        return frame;
    };
    ASSERT_GE(until([](int frame) { return frame >= 0; }), 0) << "the window shows the top of the text";
    x("xdotool windowfocus --sync " + window + " key Down");
    ASSERT_GT(until([](int frame) { return frame > 2; }), 2) << "the view glides";
    x("xdotool windowfocus --sync " + window + " key Up");
    // Stopped: two photographs in a row show the same view.
    int stopped = -1;
    until([&](int frame) {
        const bool same = frame >= 0 && frame == stopped;
        stopped = frame;
        return same;
    });
    ASSERT_GE(stopped, 0) << "the glide stops at a whole view";
    const std::string cover = x("xlogo -geometry 300x120+200+100 >/dev/null 2>&1 & echo $!");
    ASSERT_FALSE(cover.empty()) << "xlogo (x11-apps) started";
    x("xdotool search --sync --onlyvisible --class xlogo");
    std::this_thread::sleep_for(200ms);
    kill(std::stoi(cover), SIGTERM);
    EXPECT_EQ(until([](int frame) { return frame >= 0; }), stopped) << "the view again once the cover is gone";
    EXPECT_EQ(view(), stopped);
    x("xdotool windowfocus --sync " + window + " key Escape");
    EXPECT_EQ(waitForProbe(EndLimit), 0) << probeErrors();
}
#endif

TEST_F(WindowDisplay, CtrlCBreaksOffAProgramWithoutABreakHandler) {
    startProbe({"VPC_SCALE=1"});
    const std::string window = probeWindow();
    ASSERT_FALSE(window.empty());
    x("xdotool windowfocus --sync " + window + " key ctrl+c");
    EXPECT_EQ(waitForProbe(EndLimit), 128 + SIGINT) << probeErrors();
    EXPECT_NE(probeErrors().find("probe: exit hook ran"), std::string::npos) << probeErrors();
}

// The X server going away under a running program (the probe waiting for a key, the viewer
// scrolling): it ends as on a hang-up, through its exit hooks, without a crash or a hang.
TEST_F(WindowDisplay, TheDisplayGoingAwayEndsTheProgramAsAHangUp) {
    const std::string folder = tempPath("lost");
    std::filesystem::create_directory(folder);
    {
        std::ofstream text(folder + "/LEESMIJ.TXT");
        for (int i = 0; i < 300; ++i) text << "regel " << i << "\r\n";
    }
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> arguments;
        std::string keys;  // typed in the window before the server goes
    };
    for (const Case& c : {Case{"probe", PROBE, {}, ""}, Case{"txtview", TXTVIEW, {"LEESMIJ.TXT"}, "Down Down Down"}}) {
        SCOPED_TRACE(c.name);
        if (xvfb_ < 0) SetUp();
        startProgram(c.program, {"VPC_SCALE=1"}, c.arguments, "", folder);
        const std::string window = probeWindow(c.name == std::string("probe") ? "picture_probe" : "txtview");
        ASSERT_FALSE(window.empty());
        if (!c.keys.empty()) x("xdotool windowfocus --sync " + window + " key " + c.keys);
        kill(xvfb_, SIGKILL);
        waitpid(xvfb_, nullptr, 0);
        xvfb_ = -1;
        EXPECT_EQ(waitForProbe(EndLimit), 128 + SIGHUP) << probeErrors();
        if (c.name == std::string("probe"))
            EXPECT_NE(probeErrors().find("probe: exit hook ran"), std::string::npos) << probeErrors();
    }
    std::filesystem::remove_all(folder);
}

#ifdef HAVE_XLIB
TEST_F(WindowDisplay, ClosingTheWindowEndsTheProgramThroughItsExitHooks) {
    startProbe({"VPC_SCALE=1"});
    const std::string window = probeWindow();
    ASSERT_FALSE(window.empty());
    closeWindow(window);
    EXPECT_EQ(waitForProbe(EndLimit), 0);
    EXPECT_NE(probeErrors().find("probe: exit hook ran"), std::string::npos) << probeErrors();
}
#endif

TEST_F(WindowDisplay, ScaleAndAspectSettingsDecideTheWindowSize) {
    struct Case {
        std::vector<std::string> settings;
        int width, height;
    } cases[] = {
        {{"VPC_SCALE=1"}, 720, 400},
        {{"VPC_SCALE=2"}, 1440, 800},
        {{"VPC_SCALE=1", "VPC_ASPECT=4:3"}, 720, 540},
        {{"VPC_SCALE=5"}, 1440, 800},  // 3600 x 2000 does not fit the 1600 x 1000 display: 2 does
    };
    for (const Case& c : cases) {
        startProbe(c.settings);
        const std::string window = probeWindow();
        ASSERT_FALSE(window.empty());
        const std::string geometry = x("xdotool getwindowgeometry " + window);
        EXPECT_NE(geometry.find("Geometry: " + std::to_string(c.width) + "x" + std::to_string(c.height)), std::string::npos)
            << c.settings[0] << ": " << geometry;
        kill(probe_, SIGTERM);
        EXPECT_EQ(waitForProbe(20s), 128 + SIGTERM);
    }
    struct Refused {
        std::string setting, message;
    } refused[] = {{"VPC_SCALE=0", "VPC_SCALE: '0'"}, {"VPC_SCALE=x", "VPC_SCALE: 'x'"}, {"VPC_ASPECT=16:9", "VPC_ASPECT: '16:9'"}};
    for (const Refused& r : refused) {
        startProbe({r.setting});
        EXPECT_EQ(waitForProbe(EndLimit), 2);
        EXPECT_NE(probeErrors().find(r.message), std::string::npos) << probeErrors();
    }
}

}  // namespace
