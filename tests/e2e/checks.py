"""The failed checks of one black-box test run: every check runs and says
what failed, and the run's exit code says whether any did."""


class Checks:
    def __init__(self):
        self.failures = []

    def __call__(self, condition, what, shown=None):
        """Counts a failed `condition` under `what`; `shown` (the screen, say)
        is printed with the failure."""
        if not condition:
            self.failures.append(what)
            print("FAIL:", what)
            if shown:
                print(shown)
        return condition

    def finish(self, name=None):
        """The exit code of the run, with a line that says it."""
        if self.failures:
            print(f"{len(self.failures)} check(s) failed")
            return 1
        print(f"{name}: all checks passed" if name else "all checks passed")
        return 0
