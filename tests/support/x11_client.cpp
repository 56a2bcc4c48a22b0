/*
 * Holds one Xlib connection, opened by the constructor; without it every method returns 0, false
 * or empty. Window lookups walk the root's direct children and read their properties. Escape is
 * pressed through XTest and its keycode kept, so ReleaseKey or the destructor can lift it. Close
 * requests go as WM_DELETE_WINDOW client messages, and screen modes are added and read through
 * RandR on the first output and the first CRTC.
 */
#include "x11_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

namespace {

// A property of 32-bit items, or false when the window has none.
bool CardinalProperty(Display* display, Window window, Atom property, unsigned long* value)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // One 32-bit CARDINAL item is asked for; a property of another type, format or count counts as
    // absent.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        *value = *reinterpret_cast<unsigned long*>(data);
        found = true;
    }
    // Xlib may hand back data even when the reply is rejected above, so it is freed on every path.
    if (data)
        XFree(data);
    return found;
}

// Xlib errors from windows that vanish while we look are expected.
int IgnoreErrors(Display*, XErrorEvent*)
{
    // Returning 0 lets the program go on, where Xlib's default handler would exit.
    return 0;
}

}  // namespace

X11Client::X11Client(const char* display)
{
    // A null or empty name leaves display_ null instead of letting XOpenDisplay fall back to
    // $DISPLAY.
    if (!display || !*display)
        return;
    display_ = XOpenDisplay(display);
    if (!display_)
        return;
    // The handler is process-wide, not tied to this display.
    XSetErrorHandler(IgnoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest, HoldEscape refuses.
    hasXTest_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
}

X11Client::~X11Client()
{
    if (!display_)
        return;
    // A key left down by HoldEscape is lifted while the connection still exists.
    ReleaseKey();
    XCloseDisplay(display_);
}

unsigned long X11Client::FindWindowOf(pid_t pid)
{
    if (!display_)
        return 0;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        // XQueryTree lists children bottom to top in stacking order, and the loop stops at the
        // first match, so the lowest matching window wins.
        for (unsigned int i = 0; i < count && !found; i++) {
            unsigned long value = 0;
            if (CardinalProperty(display_, children[i], pidAtom, &value) &&
                value == static_cast<unsigned long>(pid))
                found = children[i];
        }
        if (children)
            XFree(children);
    }
    return found;
}

unsigned long X11Client::FindWindowTitled(const std::string& title)
{
    if (!display_)
        return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; i++)
            if (Title(children[i]) == title)
                found = children[i];
        if (children)
            XFree(children);
    }
    return found;
}

std::string X11Client::Title(unsigned long window)
{
    if (!display_ || !window)
        return std::string();
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // At most 1024 32-bit units (4096 bytes) of a UTF8_STRING title are read, so a longer title is
    // cut; a property of another type yields no 8-bit data and falls through to WM_NAME.
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return title;
}

bool X11Client::HoldEscape(unsigned long window)
{
    if (!display_ || !hasXTest_ || !window)
        return false;
    // Keys go to the focus window; make it the player's.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display_, XK_Escape);
    if (!code)
        return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XFlush(display_);
    // Kept so ReleaseKey sends the matching release; a second HoldEscape overwrites the earlier
    // keycode.
    heldKeycode_ = code;
    return true;
}

void X11Client::ReleaseKey()
{
    if (!display_ || !heldKeycode_)
        return;
    XTestFakeKeyEvent(display_, heldKeycode_, False, CurrentTime);
    XFlush(display_);
    heldKeycode_ = 0;
}

bool X11Client::RequestClose(unsigned long window)
{
    if (!display_ || !window)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes only to the window's owner, as a window manager's
    // close request does.
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
    return sent != 0;
}

bool X11Client::AddScreenMode(int width, int height)
{
    if (!display_)
        return false;
    const Window root = DefaultRootWindow(display_);
    XRRScreenResources* resources = XRRGetScreenResources(display_, root);
    if (!resources)
        return false;
    bool added = false;
    if (resources->noutput > 0) {
        // Timings of the VESA mode; Xvfb only needs them to be consistent.
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        // Zeroed so that flags and every timing not set below are 0.
        XRRModeInfo mode = {};
        mode.width = static_cast<unsigned int>(width);
        mode.height = static_cast<unsigned int>(height);
        mode.hSyncStart = mode.width + 16;
        mode.hSyncEnd = mode.width + 112;
        mode.hTotal = mode.width + 160;
        mode.vSyncStart = mode.height + 10;
        mode.vSyncEnd = mode.height + 12;
        mode.vTotal = mode.height + 45;
        // For 800x600: hTotal 960, vTotal 645, dotClock 960 × 645 × 60 = 37,152,000, which is a 60
        // Hz refresh.
        mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
        mode.name = &name[0];
        mode.nameLength = static_cast<unsigned int>(name.size());
        const RRMode id = XRRCreateMode(display_, root, &mode);
        if (id != None) {
            // The mode is only offered on outputs[0]; nothing switches to it here.
            XRRAddOutputMode(display_, resources->outputs[0], id);
            added = true;
        }
    }
    XRRFreeScreenResources(resources);
    // XSync waits until the server has handled the requests, so the mode exists before the caller
    // starts a program that looks for it.
    XSync(display_, False);
    return added;
}

bool X11Client::ScreenMode(int* width, int* height)
{
    if (!display_)
        return false;
    // The Current variant returns the server's known state without probing the outputs again.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_));
    if (!resources)
        return false;
    bool read = false;
    if (resources->ncrtc > 0) {
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, resources->crtcs[0])) {
            *width = static_cast<int>(crtc->width);
            *height = static_cast<int>(crtc->height);
            // Width and height are written whenever the CRTC is read, but true is returned only
            // when it shows a mode.
            read = crtc->mode != None;
            XRRFreeCrtcInfo(crtc);
        }
    }
    XRRFreeScreenResources(resources);
    return read;
}
