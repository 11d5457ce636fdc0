# FidoNet transport against crashmail: stored netmail and packets both ways.
arbolet_e2e(ftn_crashmail ftn_crashmail.py)
