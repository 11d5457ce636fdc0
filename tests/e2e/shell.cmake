# The arbolet program's run lifecycle.
arbolet_e2e(shell_lifecycle shell_lifecycle.py)
