# Melodex, the music description tool.
arbolet_e2e(melodex_command_line melodex_command_line.py)
arbolet_e2e(melodex_modules melodex_modules.py)
arbolet_e2e(melodex_mp3 melodex_mp3.py)
arbolet_e2e(melodex_gen melodex_gen.py)
# A test whose tool (lame) is missing ends with 77: a skip, never a pass.
set_tests_properties(e2e.melodex_mp3 e2e.melodex_gen PROPERTIES SKIP_RETURN_CODE 77)
