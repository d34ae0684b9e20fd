#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Clock;

/// The later modules' places in the frame; each stays empty until its module fills it.
struct FrameHooks {
    /// One physics step of exactly the given time, with its contact hooks.
    std::function<void(float)> physicsStep;
    /// Samples animation clips and fires their events.
    std::function<void()> animate;
    /// Draws the frame.
    std::function<void()> render;
    /// Anything that must follow the frame's end (sound source upkeep...).
    std::function<void()> endOfFrame;
};

/// The screen (or the headless stand-in's) size in pixels.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    /// A live change of the window's size: the new size, the screen layer's adapted images and
    /// texts rescaled by the ratio of the sizes, and one more layout generation for the widgets
    /// that lay themselves out from the screen size.
    static void Resize(int width, int height);
    /// The number of live resizes so far.
    static int generation();
    static inline int sleepTimeout = 0;
};

/// The main loop and the application services.
class Application {
public:
    /// Starts a run on the given clock: time from zero, an empty world.
    static void Start(std::unique_ptr<Clock> clock);
    /// Runs one whole frame.
    static void RunFrame();
    /// Asks the loop to end after this frame.
    static void Quit();
    static bool quitRequested();
    /// OnApplicationQuit, then every object destroyed with its hooks.
    static void Shutdown();
    /// The app went to the background or came back.
    static void SetPaused(bool paused);
    /// True from SetPaused(true) until SetPaused(false): the app is in the background now.
    static bool inBackground();
    /// The window gained or lost the focus (losing it saves the store).
    static void SetFocus(bool focused);
    static FrameHooks& hooks();
    static Clock* clock();
    static std::string platform() { return "LinuxPlayer"; }
    static bool isEditor() { return false; }
    /// Headless runs have no window and no sound device.
    static inline bool headless = true;
};

}  // namespace engine
