// An output driver that draws nothing: the intermediate output reader and
// the printer framework, with every operation the printer has.

#include "driver.h"

namespace {

class null_printer : public printer {
public:
  void begin_page(int) override {}
  void end_page(int) override {}

private:
  void set_char(glyph *, font *, const environment *, int,
                const char *) override
  {
  }
};

}  // namespace

printer *make_printer()
{
  return new null_printer;
}

int main(int argc, char **argv)
{
  program_name = argv[0];
  int status = 0;
  if (argc < 2)
    status |= !do_file("-");
  for (int i = 1; i < argc; i++)
    status |= !do_file(argv[i]);
  return status;
}
