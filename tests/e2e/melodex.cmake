# Melodex, the music description tool.
arbolet_e2e(melodex_command_line melodex_command_line.py)
arbolet_e2e(melodex_modules melodex_modules.py)
arbolet_e2e(melodex_mp3 melodex_mp3.py)
