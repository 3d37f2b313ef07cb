import os
from types import TracebackType
from typing import Literal, NoReturn, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, final


from pelkin.color.color import _ColorLike as _Color
from pelkin.image.image import Image
from pelkin.texture.texture import Texture
from pelkin.vector2.vector2 import Vector2

_Float: TypeAlias = SupportsFloat | SupportsIndex

@final
class Window:
    """The one window: Window() returns `window`."""
    def init(self, width: SupportsInt, height: SupportsInt, title: str) -> None:
        """Opens the window (InitWindow)."""
    def close(self) -> None:
        """Closes the window; its textures release nothing afterwards (CloseWindow)."""
    def begin_drawing(self) -> None:
        """Starts a frame (BeginDrawing)."""
    def end_drawing(self) -> None:
        """Ends the frame, shows it and reads input (EndDrawing)."""
    def clear(self, color: _Color) -> None:
        """Fills the frame with a colour (ClearBackground)."""
    def draw_texture(
        self, texture: Texture, x: SupportsInt, y: SupportsInt, tint: _Color = ...
    ) -> None:
        """Draws a texture with its top left corner at (x, y), tinted (DrawTexture)."""
    def screenshot(self, file_name: str) -> None:
        """Saves what the window shows to an image file (LoadImageFromScreen, ExportImage)."""
    def is_state(self, flag: SupportsInt) -> bool:
        """Whether a ConfigFlags flag is set (IsWindowState)."""
    def set_state(self, flags: SupportsInt) -> None:
        """Sets ConfigFlags flags on the window (SetWindowState)."""
    def clear_state(self, flags: SupportsInt) -> None:
        """Clears ConfigFlags flags (ClearWindowState)."""
    def toggle_fullscreen(self) -> None:
        """Toggles fullscreen (ToggleFullscreen)."""
    def toggle_borderless_windowed(self) -> None:
        """Toggles borderless windowed mode (ToggleBorderlessWindowed)."""
    def maximize(self) -> None:
        """Maximizes a resizable window (MaximizeWindow)."""
    def minimize(self) -> None:
        """Minimizes the window (MinimizeWindow)."""
    def restore(self) -> None:
        """Restores the window's size (RestoreWindow)."""
    def set_icon(self, image: Image) -> None:
        """Sets the window's icon from an RGBA Image (SetWindowIcon)."""
    def set_icons(self, images: list[Image] | tuple[Image, ...]) -> None:
        """Sets the window's icons from RGBA Images (SetWindowIcons)."""
    def set_title(self, title: str) -> None:
        """Sets the window's title (SetWindowTitle)."""
    def set_position(self, x: SupportsInt, y: SupportsInt) -> None:
        """Moves the window (SetWindowPosition)."""
    def set_min_size(self, width: SupportsInt, height: SupportsInt) -> None:
        """Sets the smallest size of a resizable window (SetWindowMinSize)."""
    def set_max_size(self, width: SupportsInt, height: SupportsInt) -> None:
        """Sets the largest size of a resizable window (SetWindowMaxSize)."""
    def set_size(self, width: SupportsInt, height: SupportsInt) -> None:
        """Resizes the window (SetWindowSize)."""
    def set_opacity(self, opacity: _Float) -> None:
        """Sets the window's opacity, 0.0 to 1.0 (SetWindowOpacity)."""
    def set_focused(self) -> None:
        """Gives the window the focus (SetWindowFocused)."""
    @property
    def ready(self) -> bool:
        """Whether the window is open (IsWindowReady)."""
    @property
    def should_close(self) -> bool:
        """Whether the user asked to close the window (WindowShouldClose)."""
    @property
    def width(self) -> int:
        """The screen width, 0 without a window (GetScreenWidth)."""
    @property
    def height(self) -> int:
        """The screen height, 0 without a window (GetScreenHeight)."""
    @property
    def render_width(self) -> int:
        """The render width, HiDPI included (GetRenderWidth)."""
    @property
    def render_height(self) -> int:
        """The render height, HiDPI included (GetRenderHeight)."""
    @property
    def target_fps(self) -> int:
        """The frame rate aimed at, 0 for none (SetTargetFPS)."""
    @target_fps.setter
    def target_fps(self, value: SupportsInt) -> None: ...
    @property
    def exit_key(self) -> int:
        """The key that closes the window (SetExitKey)."""
    @exit_key.setter
    def exit_key(self, value: SupportsInt) -> None: ...
    @property
    def fullscreen(self) -> bool:
        """Whether the window is fullscreen (IsWindowFullscreen)."""
    @property
    def hidden(self) -> bool:
        """Whether the window is hidden (IsWindowHidden)."""
    @property
    def minimized(self) -> bool:
        """Whether the window is minimized (IsWindowMinimized)."""
    @property
    def maximized(self) -> bool:
        """Whether the window is maximized (IsWindowMaximized)."""
    @property
    def focused(self) -> bool:
        """Whether the window has the focus (IsWindowFocused)."""
    @property
    def resized(self) -> bool:
        """Whether the window was resized last frame (IsWindowResized)."""
    @property
    def position(self) -> Vector2:
        """The window's position on the screen (GetWindowPosition)."""
    @property
    def scale_dpi(self) -> Vector2:
        """The window's DPI scale (GetWindowScaleDPI)."""
    @property
    def monitor(self) -> int:
        """The monitor the window is on (GetCurrentMonitor, SetWindowMonitor)."""
    @monitor.setter
    def monitor(self, value: SupportsInt) -> None: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

window: Window

@final
class _Context:
    """What drawing() and the other with-block functions return."""
    def __enter__(self) -> None: ...
    def __exit__(
        self, exc_type: type[BaseException] | None, exc: BaseException | None, tb: TracebackType | None
    ) -> Literal[False]: ...

# Drawing
def begin_drawing() -> None:
    """Starts drawing a frame (BeginDrawing)."""
def end_drawing() -> None:
    """Ends the frame and waits for the next one (EndDrawing)."""
def clear_background(color: _Color) -> None:
    """Fills the frame with a colour (ClearBackground)."""
def drawing() -> _Context:
    """A with block between begin_drawing and end_drawing."""

# Timing
def set_target_fps(fps: SupportsInt) -> None:
    """Sets the frame rate to aim at, 0 for none (SetTargetFPS)."""
def get_frame_time() -> float:
    """Seconds taken by the last frame (GetFrameTime)."""
def get_time() -> float:
    """Seconds since the window opened (GetTime)."""
def get_fps() -> int:
    """The current frame rate (GetFPS)."""
def wait_time(seconds: _Float) -> None:
    """Waits without holding the interpreter (WaitTime)."""
def swap_screen_buffer() -> None:
    """Shows the drawn frame (SwapScreenBuffer)."""
def poll_input_events() -> None:
    """Reads pending input events (PollInputEvents)."""

# Monitors and clipboard
def get_monitor_count() -> int:
    """The number of monitors (GetMonitorCount)."""
def get_current_monitor() -> int:
    """The monitor the window is on (GetCurrentMonitor)."""
def get_monitor_position(monitor: SupportsInt) -> Vector2:
    """A monitor's position (GetMonitorPosition)."""
def get_monitor_width(monitor: SupportsInt) -> int:
    """A monitor's width in pixels (GetMonitorWidth)."""
def get_monitor_height(monitor: SupportsInt) -> int:
    """A monitor's height in pixels (GetMonitorHeight)."""
def get_monitor_physical_width(monitor: SupportsInt) -> int:
    """A monitor's width in millimetres (GetMonitorPhysicalWidth)."""
def get_monitor_physical_height(monitor: SupportsInt) -> int:
    """A monitor's height in millimetres (GetMonitorPhysicalHeight)."""
def get_monitor_refresh_rate(monitor: SupportsInt) -> int:
    """A monitor's refresh rate (GetMonitorRefreshRate)."""
def get_monitor_name(monitor: SupportsInt) -> str:
    """A monitor's name (GetMonitorName)."""
def set_clipboard_text(text: str) -> None:
    """Puts text on the clipboard (SetClipboardText)."""
def get_clipboard_text() -> str | None:
    """The clipboard's text, None without any (GetClipboardText)."""
def get_clipboard_image() -> Image:
    """The clipboard's image as an Image (GetClipboardImage)."""
def enable_event_waiting() -> None:
    """Makes end_drawing wait for an input event (EnableEventWaiting)."""
def disable_event_waiting() -> None:
    """Makes end_drawing poll events again (DisableEventWaiting)."""

# Cursor
def show_cursor() -> None:
    """Shows the cursor (ShowCursor)."""
def hide_cursor() -> None:
    """Hides the cursor (HideCursor)."""
def is_cursor_hidden() -> bool:
    """Whether the cursor is hidden (IsCursorHidden)."""
def enable_cursor() -> None:
    """Unlocks the cursor (EnableCursor)."""
def disable_cursor() -> None:
    """Locks and hides the cursor (DisableCursor)."""
def is_cursor_on_screen() -> bool:
    """Whether the cursor is over the window (IsCursorOnScreen)."""

# Misc
def take_screenshot(file_name: str | os.PathLike[str]) -> None:
    """Saves the screen to an image file (TakeScreenshot)."""
def set_config_flags(flags: SupportsInt) -> None:
    """Sets ConfigFlags for the next window (SetConfigFlags)."""
def set_trace_log_level(level: SupportsInt) -> None:
    """Sets the lowest TraceLogLevel raylib prints (SetTraceLogLevel)."""
def open_url(url: str) -> None:
    """Opens an http(s) URL in the system's browser (OpenURL)."""
def is_file_dropped() -> bool:
    """Whether files were dropped on the window (IsFileDropped)."""
def load_dropped_files() -> list[str]:
    """The paths of the files dropped on the window, as a list (LoadDroppedFiles)."""
