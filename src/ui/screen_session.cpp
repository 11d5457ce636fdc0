/*
 * Owns the terminal and the application for one run and installs the screen forms of the user
 * interface and script progress, both built on that application. Construction goes from the
 * terminal upwards and destruction goes back down.
 */
#include "ui/screen_session.h"

#include "script/script_progress.h"
#include "shell/user_interface.h"
#include "text/cp866_literal.h"
#include "text/error.h"
#include "tui/system_terminal.h"
#include "ui/screen_user_interface.h"
#include "ui/script_progress_window.h"

namespace arbolet::ui {

ScreenSession::ScreenSession(std::unique_ptr<tui::Terminal> terminal, std::string help_path)
    : terminal_(std::move(terminal)), app_(std::make_unique<ManagerApp>(*terminal_, std::move(help_path))) {
  SetUserInterface(std::make_unique<ScreenUserInterface>(*app_));
  SetScriptProgress(std::make_unique<ScriptProgressWindow>(*app_));
  app_->Render();
}

ScreenSession::~ScreenSession() {
  // The installed objects refer to the application and the application to the terminal, so each
  // goes before what it uses.
  SetScriptProgress(nullptr);
  SetUserInterface(nullptr);
  app_.reset();
  terminal_.reset();
}

std::unique_ptr<ScreenSession> ScreenSession::Start(std::string help_path) {
  std::unique_ptr<tui::Terminal> terminal;
  try {
    terminal = tui::OpenSystemTerminal();
  } catch (const Error&) {
    // Only Error means "no screen"; other exceptions pass on to the caller.
    return nullptr;
  }
  return std::make_unique<ScreenSession>(std::move(terminal), std::move(help_path));
}

void RunInteractive(ScreenSession* session, std::string_view reason) {
  if (!session) {
    throw Error(reason.empty() ? std::string("Интерактивный режим требует терминала; запуск без терминала прерван"_oem)
                               : std::string(reason));
  }
  session->App().RunInteractive();
}

}  // namespace arbolet::ui
