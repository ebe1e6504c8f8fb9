/*
 * Shows the served page in a GTK window and carries out the dialogs, window changes and launches
 * that other threads ask for. Such calls pass through onMainThread, which queues the work on GTK's
 * main loop and blocks the caller until it has a result or an exception. That loop must therefore
 * keep turning while calls are pending. window_ is the shared state: closing the window clears it
 * and ends run().
 */
#include "app/gtk_shell.h"

#include <functional>
#include <future>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace ls {
namespace {

// Runs `fn` on GTK's main thread and waits for it.
template <class R>
R onMainThread(std::function<R()> fn) {
  // The thread that is running the loop calls `fn` directly: if it waited on the future, it would
  // block the very loop that has to fulfil it.
  if (g_main_context_is_owner(g_main_context_default())) return fn();
  struct Job {
    std::function<R()> fn;
    // The job lives on the caller's stack and the loop gets only a pointer to it. future.get()
    // below keeps this frame in place until the result is set.
    std::promise<R> done;
  } job{std::move(fn), {}};
  auto future = job.done.get_future();
  g_main_context_invoke(
      nullptr,
      [](gpointer p) -> gboolean {
        auto* j = static_cast<Job*>(p);
        try {
          // The promise of a void job takes no value, so the two cases need separate calls.
          if constexpr (std::is_void_v<R>) {
            j->fn();
            j->done.set_value();
          } else {
            j->done.set_value(j->fn());
          }
        } catch (...) {
          // An exception must not unwind through GLib's C code. The promise carries it to the
          // waiting thread, where get() throws it again; a ShellError from a dialog reaches its
          // caller this way.
          j->done.set_exception(std::current_exception());
        }
        // Runs the callback once. A second run would use a job that is already gone.
        return G_SOURCE_REMOVE;
      },
      &job);
  return future.get();
}

// Clipboard reads on a desktop without X: each one on GTK's main thread.
class GtkClipboard : public PollingClipboard {
 public:
  std::string readClipboardText() override {
    return onMainThread<std::string>([] {
      // Answers null when the clipboard holds no text, which becomes an empty string here. The
      // text is a fresh copy that has to be freed.
      gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
      std::string out = text ? text : "";
      g_free(text);
      return out;
    });
  }
  std::string notice() const override {
    return "未找到 X 显示：剪贴板查询改为每 0.5 秒读取一次，在此桌面上只有 Lootsmith 窗口处于前台时才能读到游戏里复制的物品";
  }
};

}  // namespace

std::unique_ptr<ClipboardSource> GtkShell::clipboardSource() { return std::make_unique<GtkClipboard>(); }

GtkShell::GtkShell(const std::string& url) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), "Lootsmith 汉化工具");
  gtk_window_set_default_size(GTK_WINDOW(window_), 900, 650);
  // Window calls that arrive after the window closed do nothing.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     // Cleared before the loop is told to quit, so that jobs still run afterwards
                     // find no window.
                     static_cast<GtkShell*>(self)->window_ = nullptr;
                     gtk_main_quit();
                   }),
                   this);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  GtkWidget* view = webkit_web_view_new_with_settings(settings);
  // The view holds its own reference to the settings, so ours can go; the same holds for the style
  // provider below.
  g_object_unref(settings);
  // GDK takes all four channels from 0 to 1, so 24 becomes about 0.094 and the alpha about 0.004.
  // The style sheet below names the same colour with channels up to 255 but alpha still up to 1;
  // change both together.
  const GdkRGBA background{24 / 255.0, 24 / 255.0, 30 / 255.0, 1 / 255.0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "window { background-color: rgba(24, 24, 30, 0.004); }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  gtk_container_add(GTK_CONTAINER(window_), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url.c_str());
  gtk_widget_show_all(window_);
}

void GtkShell::run() { gtk_main(); }

// Shared by the three pickers. `action` is a GtkFileChooserAction passed as int, since the header
// does not include GTK. A cancelled dialog gives nothing; a failure to create one throws
// ShellError. Capturing by reference works because the caller waits for the job.
std::optional<std::vector<std::string>> GtkShell::runChooser(int action, const std::string& title,
                                                             const std::string& defaultDir, const FileFilter* filter,
                                                             bool multiple) {
  return onMainThread<std::optional<std::vector<std::string>>>([&]() -> std::optional<std::vector<std::string>> {
    GtkFileChooserNative* dlg = gtk_file_chooser_native_new(
        title.c_str(), GTK_WINDOW(window_), static_cast<GtkFileChooserAction>(action), "确定", "取消");
    if (!dlg) throw ShellError("无法打开对话框");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dlg);
    if (!defaultDir.empty()) gtk_file_chooser_set_current_folder(chooser, defaultDir.c_str());
    if (filter) {
      GtkFileFilter* f = gtk_file_filter_new();
      gtk_file_filter_set_name(f, filter->displayName.c_str());
      gtk_file_filter_add_pattern(f, filter->pattern.c_str());
      // The chooser takes over the new filter's floating reference, so it is not released here.
      gtk_file_chooser_add_filter(chooser, f);
    }
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    std::optional<std::vector<std::string>> out;
    // This runs a nested main loop, so jobs from other threads are still carried out while the
    // dialog is open.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT) {
      std::vector<std::string> files;
      // Both the list and its strings belong to the caller: each name is copied and freed, then
      // the list itself.
      GSList* list = gtk_file_chooser_get_filenames(chooser);
      for (GSList* l = list; l; l = l->next) {
        files.emplace_back(static_cast<char*>(l->data));
        g_free(l->data);
      }
      g_slist_free(list);
      out = std::move(files);
    }
    // The native chooser is a plain object, not a widget, so it is released with an unref instead
    // of gtk_widget_destroy.
    g_object_unref(dlg);
    return out;
  });
}

std::optional<std::string> GtkShell::pickFolder(const std::string& title, const std::string& defaultDir) {
  auto r = runChooser(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, title, defaultDir, nullptr, false);
  // An empty list counts as cancelled, which also keeps front() valid.
  if (!r || r->empty()) return std::nullopt;
  return r->front();
}

std::optional<std::string> GtkShell::openFile(const std::string& title, const std::string& defaultDir,
                                              const FileFilter& filter) {
  auto r = runChooser(GTK_FILE_CHOOSER_ACTION_OPEN, title, defaultDir, &filter, false);
  if (!r || r->empty()) return std::nullopt;
  return r->front();
}

std::optional<std::vector<std::string>> GtkShell::openFiles(const std::string& title, const std::string& defaultDir,
                                                            const FileFilter& filter) {
  return runChooser(GTK_FILE_CHOOSER_ACTION_OPEN, title, defaultDir, &filter, true);
}

bool GtkShell::confirm(const std::string& title, const std::string& message) {
  return onMainThread<bool>([&] {
    // The message goes in as an argument of "%s", so a percent sign in it is shown as text and not
    // read as a format.
    GtkWidget* dlg = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_NONE, "%s", message.c_str());
    if (!dlg) throw ShellError("无法弹出确认框");
    gtk_window_set_title(GTK_WINDOW(dlg), title.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dlg), "取消", GTK_RESPONSE_CANCEL, "继续", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dlg), GTK_RESPONSE_CANCEL);
    // Only the continue button gives ACCEPT. Closing the dialog or pressing Escape gives another
    // response and counts as no.
    const bool yes = gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(dlg);
    return yes;
  });
}

void GtkShell::showWindow() {
  onMainThread<void>([this] {
    // Tested inside the job, on the thread that also clears window_, so the window cannot close
    // between the test and its use.
    if (!window_) return;
    gtk_window_deiconify(GTK_WINDOW(window_));
    gtk_window_present(GTK_WINDOW(window_));
  });
}

void GtkShell::minimiseWindow() {
  onMainThread<void>([this] {
    if (window_) gtk_window_iconify(GTK_WINDOW(window_));
  });
}

void GtkShell::setAlwaysOnTop(bool on) {
  onMainThread<void>([this, on] {
    // This is a request that the window manager may ignore.
    if (window_) gtk_window_set_keep_above(GTK_WINDOW(window_), on);
  });
}

bool GtkShell::openWithDefault(const std::string& target) {
  return onMainThread<bool>([&] {
    gchar* uri = nullptr;
    if (target.find("://") != std::string::npos) uri = g_strdup(target.c_str());
    else uri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
    if (!uri) return false;
    const bool opened = g_app_info_launch_default_for_uri(uri, nullptr, nullptr) != FALSE;
    g_free(uri);
    return opened;
  });
}

}  // namespace ls
