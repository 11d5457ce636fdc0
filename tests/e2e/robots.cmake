# The robots end to end, with crashmail as the node's tosser: AFIX answering
# the requests tossed into the netmail folder, FIND answering the requests
# of the inbound's packets.
arbolet_e2e(robots_afix robots_afix.py)
arbolet_e2e(robots_find robots_find.py)
# AFIX runs killed by strace at each file they put in place: no reply ever
# promises what the files do not hold, and the next run finishes the work.
arbolet_e2e(robots_afix_killed robots_afix_killed.py)
