# The interactive mode on a real terminal, in tmux.
arbolet_e2e(ui_screen ui_screen.py)
arbolet_e2e(ui_imports ui_imports.py)
arbolet_e2e(ui_hatch ui_hatch.py)
arbolet_e2e(ui_browser ui_browser.py)
arbolet_e2e(ui_editors ui_editors.py)
arbolet_e2e(ui_setup ui_setup.py)
