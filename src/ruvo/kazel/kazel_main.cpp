// The formatter's entry point.
void run_kazel(int argc, char **argv);

int main(int argc, char **argv)
{
  run_kazel(argc, argv);
  return 0;
}
