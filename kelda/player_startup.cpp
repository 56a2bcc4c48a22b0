/*
 * Opens the player's 640x480 borderless popup window in full screen, sets up GL on it, then builds
 * the texture pool, the render targets and the plugin host, loads the listed plugins and
 * initialises them. The display switch is recorded before it happens, so any stop or failed start
 * from then on puts the display mode and the cursor back. GL is bound, initialised and sized
 * before the window is shown. The globals g_host and g_gl are set before InitAll runs the plugins'
 * Init.
 */
#include "player_startup.h"

#include "orvan_core.h"
#include "orvan_gl.h"
#include "orvan_plugin_host.h"
#include "player_globals.h"
#include "startup_stop.h"
#include "texture_pool.h"
#include "win_window.h"
#include "window_procedure.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kRttWidth = 1024;
constexpr int kRttHeight = 512;
// WS_POPUP gives no caption or border, so the client area is the whole window.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW;
const char kClassName[] = "Calvastine";

}  // namespace

HWND OpenPlayerWindow(OrvanGL* gl)
{
    Orvan_Core_Print("Registering window class and creating window...\n");
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(NULL, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = NULL;
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);

    // Recorded before GoFullscreen, so a stop during the switch still restores the display.
    NoteDisplaySwitched();
    ShowCursor(FALSE);
    gl->GoFullscreen();
    StopStartUpIfAsked();  // the box of a refused switch may have waited long

    RECT rect = {0, 0, kScreenWidth, kScreenHeight};
    // For a popup with no border or menu the rectangle stays 640x480.
    AdjustWindowRectEx(&rect, WS_POPUP, FALSE, kWindowExStyle);
    HWND hwnd = CreateWindowExA(kWindowExStyle, kClassName, "anus", kWindowStyle, 0, 0,
                                rect.right - rect.left, rect.bottom - rect.top, NULL, NULL,
                                instance, NULL);
    if (!hwnd) {
        Orvan_Core_Print("Window Creation Error.\n");
        // The caller turns this NULL into FailStartUp.
        return NULL;
    }

    // GL needs the window bound before InitGL and ReSizeGL can run.
    gl->BindWindow(kScreenWidth, kScreenHeight, hwnd);
    StopStartUpIfAsked();
    Orvan_Core_Print("Existing window bound, about to call initgl\n");
    gl->InitGL();
    Orvan_Core_Print("InitGL Returned ok, calling ReSizeGL\n");
    gl->ReSizeGL(kScreenWidth, kScreenHeight);
    Orvan_Core_Print("ResizeGL returned ok, calling showwindow\n");

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    return hwnd;
}

Orvan_Plugin_Host* StartHostServices(OrvanGL* gl, const char* const* pluginFiles,
                                     size_t pluginCount)
{
    Orvan_Core_Print("Creating GL Texture Pool...\n");
    // Held until the process ends: the GL system and the plugin host that
    // point to it are deleted at shutdown, the pool and its records are not.
    static TexturePool* pool;
    pool = new TexturePool;
    gl->SetTexturePool(pool);

    Orvan_Core_Print("Creating RTT Targets...\n");
    // Fills every slot of rttTargets with a 1024x512 target; how many depends on that array.
    for (int32_t& target : gl->rttTargets)
        target = gl->CreateRttTarget(kRttWidth, kRttHeight);

    Orvan_Core_Print("Creating Plugin Host...\n");
    Orvan_Plugin_Host* host = new Orvan_Plugin_Host;
    host->glSystem = gl;
    host->texturePool = pool;

    Orvan_Core_Print("Loading Effect Plugins...\n");
    for (size_t i = 0; i < pluginCount; i++) {
        // A file that fails to load is only logged by LoadPlugin, so start-up goes on without that
        // plugin.
        StopStartUpIfAsked();
        host->LoadPlugin(pluginFiles[i]);
    }

    // Set before InitAll, so both are in place while plugins run Init.
    g_host = host;
    g_gl = gl;

    Orvan_Core_Print("Initializing Plugins...\n");
    host->InitAll();
    return host;
}
