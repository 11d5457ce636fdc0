# The configuration's relative names: GEN started from another working
# directory, as cron starts it, uses the program directory's files.
arbolet_e2e(config_relative_names config_relative_names.py)
