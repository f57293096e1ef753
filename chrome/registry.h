#pragma once
// The window registry: one reference per window, set once at creation, through
// which any handler reaches any window.
namespace vcl { class TForm; }

namespace reg {
inline vcl::TForm* Form1 = nullptr;
inline vcl::TForm* AboutBox = nullptr;
inline vcl::TForm* Form12345 = nullptr;
inline vcl::TForm* Form38 = nullptr;
inline vcl::TForm* Form36 = nullptr;
inline vcl::TForm* Form123456 = nullptr;
inline vcl::TForm* Form123 = nullptr;
inline vcl::TForm* Form12 = nullptr;
inline vcl::TForm* Form1234 = nullptr;
inline vcl::TForm* Form2 = nullptr;
inline vcl::TForm* Form35 = nullptr;
inline vcl::TForm* Form5 = nullptr;
inline vcl::TForm* AboutBox1 = nullptr;
inline vcl::TForm* AboutBox2 = nullptr;
inline vcl::TForm* AboutBox3 = nullptr;
}  // namespace reg
