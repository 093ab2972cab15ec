// The program of a game folder's link check: it links the folder with the folders it may call
// and the engine, and does nothing. A call upwards leaves an undefined reference there.
int main() {
  return 0;
}
