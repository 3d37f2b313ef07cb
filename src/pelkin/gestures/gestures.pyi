from typing import SupportsInt

from pelkin.vector2.vector2 import Vector2

def set_gestures_enabled(flags: SupportsInt) -> None:
    """Chooses the gestures to detect, an or-ed set of Gesture flags (SetGesturesEnabled)."""
def is_gesture_detected(gesture: SupportsInt) -> bool:
    """Whether the enabled gesture being detected is `gesture` (IsGestureDetected)."""
def get_gesture_detected() -> int:
    """The enabled gesture being detected, 0 for none (GetGestureDetected)."""
def get_gesture_hold_duration() -> float:
    """Seconds the current hold has lasted (GetGestureHoldDuration)."""
def get_gesture_drag_vector() -> Vector2:
    """The drag's movement in fractions of the screen (GetGestureDragVector)."""
def get_gesture_drag_angle() -> float:
    """The last swipe's angle in degrees, counter-clockwise from the right (GetGestureDragAngle)."""
def get_gesture_pinch_vector() -> Vector2:
    """The vector between the two points of a pinch (GetGesturePinchVector)."""
def get_gesture_pinch_angle() -> float:
    """The pinch's angle in degrees (GetGesturePinchAngle)."""
