"""What the end-to-end scripts of the interactive mode share: the checks
they count (`failures`, `check`), menu texts without their hot-letter marks
(`plain`), and the way past the About window."""

failures = []


def check(condition, what, screen=None):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
        if screen:
            print(screen)
    return condition


def plain(text):
    return text.replace("~", "")


def past_about(screen):
    if not check(screen.wait_for("Arbolet 2.20/[Linux]") is not None, "the About window", screen.text()):
        return False
    screen.keys("Space")
    return check(screen.wait_for(lambda s: "Arbolet 2.20/[Linux]" not in s, 5) is not None,
                 "a key closes the About window", screen.text())
