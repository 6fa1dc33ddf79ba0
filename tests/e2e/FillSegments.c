// Makes System V shared memory segments full of one byte and leaves them in
// place, for an X server started after it in the same IPC namespace: segment
// ids are counted per namespace, so a client in a namespace of its own gets
// the ids these have, and an X server that attached a client's segment by its
// id alone would show this memory instead of the client's.
//
// usage: fill_segments COUNT BYTES VALUE
//   prints the id of each segment, one a line

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: fill_segments COUNT BYTES VALUE\n");
    return 2;
  }
  const long count = strtol(argv[1], NULL, 0);
  const size_t bytes = (size_t)strtoul(argv[2], NULL, 0);
  const int value = (int)strtol(argv[3], NULL, 0);
  for (long i = 0; i < count; ++i) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
      perror("fill_segments: shmget");
      return 1;
    }
    void* memory = shmat(id, NULL, 0);
    if (memory == (void*)-1) {
      perror("fill_segments: shmat");
      return 1;
    }
    memset(memory, value, bytes);
    shmdt(memory);
    printf("%d\n", id);
  }
  return 0;
}
