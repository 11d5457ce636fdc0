# The arbolet program's run lifecycle.
arbolet_e2e(shell_lifecycle shell_lifecycle.py)
# A catalogue text missing outside the batch guard.
arbolet_e2e(catalogue_missing_text catalogue_missing_text.py)
# Runs that fail or overlap: full log, full disk, concurrent runs and the busy flag.
arbolet_e2e(shell_failures shell_failures.py)
# README's demo command on the built program.
arbolet_e2e(demo_script demo_script.py)
