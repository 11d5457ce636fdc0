# The GEN run end to end: the switches and keys on a small base, and runs
# killed with SIGKILL at random moments.
arbolet_e2e(gen_run gen_run.py)
arbolet_e2e(gen_crash gen_crash.py)
arbolet_e2e(gen_interrupted_replacement gen_interrupted_replacement.py)
# GEN run three times over nodes taken over with hand-written lists, in every
# layout: descriptions kept, lists byte for byte after the first run.
arbolet_e2e(gen_descriptions gen_descriptions.py)
# What GEN takes in from the files of an area: hostile and unusual archives
# through the real archivers, dates, sizes, long names, special outputs.
arbolet_e2e(gen_intake gen_intake.py)
# The web page of the all-files list: written by GEN for the demo node and a
# hostile one, checked by tidy and read by headless Chromium.
arbolet_e2e(gen_web_page gen_web_page.py)
