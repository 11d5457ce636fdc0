# FidoNet transport against crashmail: stored netmail and packets both ways.
arbolet_e2e(ftn_crashmail ftn_crashmail.py)
# The outbound against binkd: flow files, holding files and busy flags.
arbolet_e2e(ftn_binkd ftn_binkd.py)
# A GEN report tossed by crashmail: outside text in it, long Poster texts.
arbolet_e2e(ftn_gen_report ftn_gen_report.py)
