# The GEN run end to end: the switches and keys on a small base, and runs
# killed with SIGKILL at random moments.
arbolet_e2e(gen_run gen_run.py)
arbolet_e2e(gen_crash gen_crash.py)
arbolet_e2e(gen_interrupted_replacement gen_interrupted_replacement.py)
