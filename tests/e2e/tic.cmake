# The TIC run end to end: an inbound of TICs from links, the hatch, hostile
# TICs, the real mailer, runs killed with SIGKILL at random moments, and
# hatches killed at each step.
arbolet_e2e(tic_run tic_run.py)
arbolet_e2e(tic_hostile tic_hostile.py)
arbolet_e2e(tic_binkd tic_binkd.py)
arbolet_e2e(tic_crash tic_crash.py)
arbolet_e2e(tic_hatch_killed tic_hatch_killed.py)
