"""Breakout: knock out every brick with the ball, and don't let it past the paddle.

Left/Right (or A/D) move the paddle, SPACE serves the ball, P pauses; three balls per
game, and SPACE starts a new one after the last. Where the ball meets the paddle sets the
angle it leaves at. The brick sound is an alias of the bounce sound, played higher.
"""
import pelkin as rl
from pelkin.examples import asset, running
from pelkin.examples._blockfont import draw_block_text, text_width

WIDTH, HEIGHT = 640, 480
HUD = 40
COLS, ROWS = 10, 5
BRICK_W, BRICK_H, BRICK_TOP = WIDTH // COLS, 20, HUD + 40
ROW_COLOURS = (rl.RED, rl.ORANGE, rl.GOLD, rl.LIME, rl.SKYBLUE)
PADDLE_W, PADDLE_H, PADDLE_Y, PADDLE_SPEED = 90, 12, HEIGHT - 40, 7.0
BALL_RADIUS, BALL_SPEED = 7.0, 6.0
BACKGROUND = rl.Color(24, 26, 38)
LIVES = 3


class Game:
    def __init__(self) -> None:
        self.bricks = {(col, row) for col in range(COLS) for row in range(ROWS)}
        self.paddle_x = (WIDTH - PADDLE_W) / 2
        self.lives = LIVES
        self.score = 0
        self.paused = False
        self.serve()

    def serve(self) -> None:
        self.ball = rl.Vector2(self.paddle_x + PADDLE_W / 2, PADDLE_Y - BALL_RADIUS)
        self.velocity = rl.Vector2(0, 0)

    @property
    def waiting(self) -> bool:
        return self.velocity.x == 0 and self.velocity.y == 0

    @property
    def over(self) -> bool:
        return self.lives == 0 or not self.bricks

    def paddle(self) -> rl.Rectangle:
        return rl.Rectangle(self.paddle_x, PADDLE_Y, PADDLE_W, PADDLE_H)

    def brick_rec(self, col: int, row: int) -> rl.Rectangle:
        return rl.Rectangle(col * BRICK_W + 2, BRICK_TOP + row * BRICK_H + 2, BRICK_W - 4, BRICK_H - 4)

    def step(self, direction: int) -> list[str]:
        """Moves the paddle and the ball one frame on; returns what the ball hit."""
        self.paddle_x = min(max(self.paddle_x + direction * PADDLE_SPEED, 0), WIDTH - PADDLE_W)
        if self.waiting:
            self.ball = rl.Vector2(self.paddle_x + PADDLE_W / 2, PADDLE_Y - BALL_RADIUS)
            return []
        events = []
        # One axis at a time, so a hit knows which way to bounce.
        for axis in ("x", "y"):
            if axis == "x":
                self.ball.x += self.velocity.x
            else:
                self.ball.y += self.velocity.y
            hit = next((brick for brick in self.bricks
                        if rl.check_collision_circle_rec(self.ball, BALL_RADIUS, self.brick_rec(*brick))), None)
            if hit is not None:
                self.bricks.discard(hit)
                self.score += ROWS - hit[1]
                events.append("brick")
                self.bounce(axis)
        if self.ball.x < BALL_RADIUS or self.ball.x > WIDTH - BALL_RADIUS:
            self.ball.x = min(max(self.ball.x, BALL_RADIUS), WIDTH - BALL_RADIUS)
            self.bounce("x")
            events.append("wall")
        if self.ball.y < HUD + BALL_RADIUS:
            self.ball.y = HUD + BALL_RADIUS
            self.bounce("y")
            events.append("wall")
        if self.velocity.y > 0 and rl.check_collision_circle_rec(self.ball, BALL_RADIUS, self.paddle()):
            # Off the paddle's edge the ball leaves flatter: -1 at the left end, 1 at the right.
            offset = (self.ball.x - (self.paddle_x + PADDLE_W / 2)) / (PADDLE_W / 2)
            self.velocity = rl.Vector2(offset * 0.8, -1.0).get_normalized() * BALL_SPEED
            self.ball.y = PADDLE_Y - BALL_RADIUS
            events.append("paddle")
        if self.ball.y > HEIGHT + BALL_RADIUS:
            self.lives -= 1
            events.append("lost")
            self.serve()
        return events

    def bounce(self, axis: str) -> None:
        if axis == "x":
            self.velocity.x = -self.velocity.x
        else:
            self.velocity.y = -self.velocity.y


def centred(text: str, y: int, size: int, colour: rl.Color) -> None:
    draw_block_text(text, (WIDTH - text_width(text, size)) // 2, y, size, colour)


def draw(game: Game) -> None:
    rl.clear_background(BACKGROUND)
    rl.draw_rectangle(0, 0, WIDTH, HUD, rl.DARKGRAY)
    draw_block_text(f"SCORE {game.score}", 16, 10, 4, rl.RAYWHITE)
    for life in range(game.lives):
        rl.draw_circle(WIDTH - 24 - life * 24, HUD // 2, BALL_RADIUS, rl.RAYWHITE)
    for col, row in game.bricks:
        rl.draw_rectangle_rec(game.brick_rec(col, row), ROW_COLOURS[row])
    rl.draw_rectangle_rounded(game.paddle(), 0.5, 6, rl.LIGHTGRAY)
    if game.lives:
        rl.draw_circle_v(game.ball, BALL_RADIUS, rl.RAYWHITE)
    if game.over:
        rl.draw_rectangle(0, HUD, WIDTH, HEIGHT - HUD, rl.fade(rl.BLACK, 0.7))
        if game.bricks:
            centred("GAME OVER", 200, 9, rl.RED)
        else:
            centred("YOU WIN", 200, 9, rl.GOLD)
        centred("SPACE TO PLAY AGAIN", 300, 4, rl.RAYWHITE)
    elif game.paused:
        centred("PAUSED", 250, 8, rl.RAYWHITE)
    elif game.waiting:
        centred("SPACE TO SERVE", 300, 4, rl.RAYWHITE)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: breakout")
    rl.window.target_fps = 60
    rl.audio.init()
    bounce = rl.Sound.load(asset("bounce.wav"))
    brick = rl.Sound.load_alias(bounce)      # the same samples through a voice of its own
    brick.pitch = 1.5
    lost = rl.Sound.load(asset("crash.wav"))
    sounds = {"wall": bounce, "paddle": bounce, "brick": brick, "lost": lost}
    game = Game()
    try:
        while running():
            if game.over:
                if rl.keyboard.pressed(rl.Key.Space):
                    game = Game()
            else:
                if rl.keyboard.pressed(rl.Key.P):
                    game.paused = not game.paused
                if game.waiting and rl.keyboard.pressed(rl.Key.Space):
                    game.velocity = rl.Vector2(0.45, -1.0).get_normalized() * BALL_SPEED
                right = rl.keyboard.down(rl.Key.Right) or rl.keyboard.down(rl.Key.D)
                left = rl.keyboard.down(rl.Key.Left) or rl.keyboard.down(rl.Key.A)
                if not game.paused:
                    for event in game.step(int(right) - int(left)):
                        sounds[event].play()
            with rl.drawing():
                draw(game)
    finally:
        brick.unload()                       # an alias goes before the sound it plays
        bounce.unload()
        lost.unload()
        rl.audio.close()
        rl.window.close()


if __name__ == "__main__":
    main()
