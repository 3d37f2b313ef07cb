"""Snake: eat the red apples, grow, and keep off the walls and your own tail.

Arrow keys or WASD steer, P pauses, and after a crash SPACE starts a new game. The score
is drawn with the gallery's block font; the sounds are synthesised by tools/make-sounds.py.
"""
import random

import pelkin as rl
from pelkin.examples import asset, running
from pelkin.examples._blockfont import draw_block_text, text_width

CELL = 20
COLS, ROWS = 32, 21
HUD = 60                                     # the score bar above the field
WIDTH, HEIGHT = COLS * CELL, ROWS * CELL + HUD
STEP_FRAMES = 8                              # the snake moves one cell every 8 frames

FIELD = rl.Color(34, 40, 49)
GRID = rl.Color(40, 47, 57)
HEAD = rl.Color(0, 228, 48)
BODY = rl.Color(0, 158, 47)
APPLE = rl.RED

TURNS = {
    rl.Key.Up: (0, -1), rl.Key.W: (0, -1),
    rl.Key.Down: (0, 1), rl.Key.S: (0, 1),
    rl.Key.Left: (-1, 0), rl.Key.A: (-1, 0),
    rl.Key.Right: (1, 0), rl.Key.D: (1, 0),
}

Cell = tuple[int, int]


class Game:
    def __init__(self) -> None:
        self.snake: list[Cell] = [(8, ROWS // 2), (7, ROWS // 2), (6, ROWS // 2), (5, ROWS // 2)]
        self.heading: Cell = (1, 0)
        self.turns: list[Cell] = []          # key presses not yet taken, at most two
        self.apple = self.place_apple()
        self.score = 0
        self.clock = 0
        self.over = False
        self.paused = False

    def place_apple(self) -> Cell:
        free = [(x, y) for x in range(COLS) for y in range(ROWS) if (x, y) not in self.snake]
        return random.choice(free)

    def steer(self, direction: Cell) -> None:
        last = self.turns[-1] if self.turns else self.heading
        # No turning back into the neck; a quick double turn is kept for the next steps.
        if direction != last and direction != (-last[0], -last[1]) and len(self.turns) < 2:
            self.turns.append(direction)

    def step(self) -> str | None:
        """Moves one cell; returns "eat" or "crash" when that happens."""
        if self.turns:
            self.heading = self.turns.pop(0)
        head = (self.snake[0][0] + self.heading[0], self.snake[0][1] + self.heading[1])
        eats = head == self.apple
        body = self.snake if eats else self.snake[:-1]
        if not (0 <= head[0] < COLS and 0 <= head[1] < ROWS) or head in body:
            self.over = True
            return "crash"
        self.snake = [head, *body]
        if eats:
            self.score += 1
            self.apple = self.place_apple()
            return "eat"
        return None


def draw_cell(cell: Cell, color: rl.Color, inset: int = 1) -> None:
    rl.draw_rectangle(cell[0] * CELL + inset, HUD + cell[1] * CELL + inset,
                      CELL - 2 * inset, CELL - 2 * inset, color)


def draw(game: Game, best: int) -> None:
    rl.clear_background(rl.DARKGRAY)
    rl.draw_rectangle(0, HUD, WIDTH, ROWS * CELL, FIELD)
    for x in range(0, WIDTH, CELL):
        rl.draw_line(x, HUD, x, HEIGHT, GRID)
    for y in range(HUD, HEIGHT, CELL):
        rl.draw_line(0, y, WIDTH, y, GRID)
    rl.draw_circle(game.apple[0] * CELL + CELL // 2, HUD + game.apple[1] * CELL + CELL // 2, CELL / 2 - 2, APPLE)
    for cell in game.snake[1:]:
        draw_cell(cell, BODY)
    draw_cell(game.snake[0], HEAD, 0)
    draw_block_text(f"SCORE {game.score}", 20, 15, 6, rl.RAYWHITE)
    best_text = f"BEST {best}"
    draw_block_text(best_text, WIDTH - 20 - text_width(best_text, 4), 20, 4, rl.GOLD)
    if game.paused:
        draw_block_text("PAUSED", (WIDTH - text_width("PAUSED", 8)) // 2, HUD + 150, 8, rl.RAYWHITE)
    if game.over:
        rl.draw_rectangle(0, HUD, WIDTH, ROWS * CELL, rl.fade(rl.BLACK, 0.7))
        draw_block_text("GAME OVER", (WIDTH - text_width("GAME OVER", 10)) // 2, HUD + 110, 10, rl.RED)
        line = "SPACE TO PLAY AGAIN"
        draw_block_text(line, (WIDTH - text_width(line, 4)) // 2, HUD + 220, 4, rl.RAYWHITE)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: snake")
    rl.window.target_fps = 60
    rl.audio.init()
    eat = rl.Sound.load(asset("eat.wav"))
    crash = rl.Sound.load(asset("crash.wav"))
    game = Game()
    best = 0
    try:
        while running():
            if game.over:
                if rl.keyboard.pressed(rl.Key.Space):
                    game = Game()
            else:
                if rl.keyboard.pressed(rl.Key.P):
                    game.paused = not game.paused
                for key, direction in TURNS.items():
                    if rl.keyboard.pressed(key):
                        game.steer(direction)
                if not game.paused:
                    game.clock += 1
                    if game.clock % STEP_FRAMES == 0:
                        event = game.step()
                        if event == "eat":
                            eat.play()
                        elif event == "crash":
                            crash.play()
                best = max(best, game.score)
            with rl.drawing():
                draw(game, best)
    finally:
        eat.unload()
        crash.unload()
        rl.audio.close()
        rl.window.close()


if __name__ == "__main__":
    main()
