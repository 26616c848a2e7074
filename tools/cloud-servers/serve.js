// Starts one of the independent servers that the cloud's tests run against, on a loopback port:
//     node serve.js tables PORT      the table service
//     node serve.js storage PORT DIR the storage service, keeping its buckets in DIR
// It prints "ready" once it listens, and stops when its input closes (its parent has gone) or after ten minutes.
const [kind, port, folder] = process.argv.slice(2);

function ready(error) {
    if (error) {
        console.error(String(error));
        process.exit(1);
    }
    process.stdout.write('ready\n');
}

if (kind === 'tables') {
    const dynalite = require('dynalite');
    dynalite({createTableMs: 0, deleteTableMs: 0, updateTableMs: 0}).listen(Number(port), '127.0.0.1', ready);
} else if (kind === 'storage') {
    const S3rver = require('s3rver');
    new S3rver({port: Number(port), address: '127.0.0.1', silent: true, directory: folder}).run(ready);
} else {
    console.error('usage: serve.js tables|storage PORT [DIR]');
    process.exit(2);
}

process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
setTimeout(() => process.exit(0), 10 * 60 * 1000).unref();
